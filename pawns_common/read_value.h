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

// Reads a file through its own block buffer, so the bytes are looked at
// without a call or a lock per byte and a value's last byte can be put back;
// or reads bytes already in memory, for a run in process.
struct Value_source {
    std::FILE* file;  // nullptr: all the bytes are in memory
    const unsigned char* bytes;
    std::size_t pos, len;
    bool failed;
    int error;            // errno of a failed read of the file, else 0
    std::int32_t values;  // values read so far
    unsigned char block[1 << 14];
};

// Starts reading file; a file that could not be opened reads as empty.
void read_from_file(Value_source& source, std::FILE* file, bool opened);
// Starts reading the size bytes at data, which must outlive the reading.
void read_from_bytes(Value_source& source, const unsigned char* data, std::size_t size);

bool read_value(Value_source& source, std::int32_t& value);

// The four header values of a pawns file: rows, columns, pawns, enemies.
void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q);
