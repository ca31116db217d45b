#pragma once
// Integer reading shared by the pawns programs.
//
// A value is read the way a formatted integer read does it: white space (blank,
// tab, CR, LF, VT, FF) is skipped, then an optional sign and decimal digits; the
// value ends at the first byte that is not a digit, so "5-3" reads as 5 then -3.
// The first failed read is sticky: it and every later read leave their variable
// as it was. A value beyond 32 bits reads as the nearest 32-bit value and counts
// as a failed read, as a stream extraction does.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads the file through its own block buffer: the bytes are then looked at
// without a call or a lock per byte, and a value's last byte can be put back.
struct Value_source {
    std::FILE* file;
    bool failed;
    std::size_t pos, len;
    unsigned char buffer[1 << 14];
    int error;            // errno of a failed read of the file, else 0
    std::int32_t values;  // values read so far
};

bool read_value(Value_source& source, std::int32_t& value);

// The four header values of a pawns file: rows, columns, pawns, enemies.
void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q);
