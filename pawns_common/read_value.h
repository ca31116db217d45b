#pragma once
// Integer reading shared by the pawns programs.
//
// A value is read the way a formatted integer read does it: white space (blank,
// tab, CR, LF, VT, FF) is skipped, then an optional sign and decimal digits; the
// value ends at the first byte that is not a digit, so "5-3" reads as 5 then -3.
// A failed read leaves its variable as it was, but for a value beyond 32 bits,
// which reads as the nearest 32-bit value and counts as failed, as a stream
// extraction does. The first failure is sticky: every later read fails and
// leaves its variable as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr std::size_t value_block_size = 1 << 14;

inline bool is_value_white(unsigned c)
{
    return c == ' ' || c - '\t' <= '\r' - '\t';
}

// Reads a file through its own block buffer, so the bytes are looked at
// without a call or a lock per byte; or bytes in memory, for a run in
// process, through the same block by the same code.
struct Value_source {
    std::FILE* file;  // nullptr: the bytes are in memory
    const unsigned char* memory;
    std::size_t memory_left;
    std::size_t block_bytes;  // read at a time, 1 up to value_block_size
    // The block's unread bytes. *end is 0, which is neither white space, sign
    // nor digit, so a scan stops there without a bounds test.
    const unsigned char* next;
    const unsigned char* end;
    bool failed;
    int error;            // errno of a failed read of the file, else 0
    std::int32_t values;  // values read so far
    unsigned char block[value_block_size + 1];
};

// Starts reading file; a file that could not be opened reads as empty.
void read_from_file(Value_source& source, std::FILE* file, bool opened);
// Starts reading the size bytes at data, block_bytes at a time; they must
// outlive the reading.
void read_from_bytes(Value_source& source, const unsigned char* data, std::size_t size,
                     std::size_t block_bytes = value_block_size);

// read_value for every value, of any form, wherever it stands.
bool read_value_carefully(Value_source& source, std::int32_t& value);

// Most values are short and stand whole in the block: those, of up to nine
// digits (which always fit), are read here, inline, and every other one by
// read_value_carefully.
inline bool read_value(Value_source& source, std::int32_t& value)
{
    const unsigned char* p = source.next;
    while (is_value_white(*p))
        ++p;
    const bool negative = *p == '-';
    const unsigned char* const digits = p + (negative || *p == '+');
    const unsigned char* q = digits;
    // Wraps past nine digits: such a value is read again, carefully.
    std::uint32_t magnitude = 0;
    for (unsigned d; (d = static_cast<unsigned>(*q - '0')) <= 9; ++q)
        magnitude = magnitude * 10 + d;
    if (source.failed || q == digits || q - digits > 9 || q == source.end)
        return read_value_carefully(source, value);
    source.next = q;
    value = static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude);
    ++source.values;
    return true;
}

// The four header values of a pawns file: rows, columns, pawns, enemies.
void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q);
