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
//
// Cost: a value that stands whole in the block and fits 32 bits is read
// inline, whatever its sign and leading zeros (skipped eight at a time); the
// careful path, a call a byte, takes a value cut by the block's end, one
// that is not a number and one beyond 32 bits. Checked against stream
// extraction by tests/read_value_test.cpp and the fuzz target
// tests/fuzz/fuzz_reader.cpp, at every block size.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr std::size_t value_block_size = 1 << 14;

// Copied in task_count (number_white, number_digits::load8): the programs share no source folder.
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
    // The block, its end mark and the seven bytes past it that skip_zeros
    // may load.
    unsigned char block[value_block_size + 8];
};

// Starts reading file; a file that could not be opened reads as empty.
void read_from_file(Value_source& source, std::FILE* file, bool opened);
// Starts reading the size bytes at data, block_bytes at a time; they must
// outlive the reading.
void read_from_bytes(Value_source& source, const unsigned char* data, std::size_t size,
                     std::size_t block_bytes = value_block_size);

// extract_value for every value, of any form, wherever it stands.
bool extract_value_carefully(Value_source& source, std::int32_t& value);

// The value of the digits [first, last) where there are at most ten, and
// 2^64 - 1 where there are more: beyond 32 bits either way.
std::uint64_t ten_digits_at_most(const unsigned char* first, const unsigned char* last);

// Past leading zeros at p, eight at a time: where the first byte that is not
// '0' stands. The block's end mark stops it, with eight bytes readable past.
inline const unsigned char* skip_zeros(const unsigned char* p)
{
    constexpr std::uint64_t zeros = 0x3030303030303030;
    for (;; p += 8) {
        // The eight bytes at p, the first in the lowest byte, whatever the
        // machine's byte order: the form g++ and clang turn into one load.
        const std::uint64_t bytes = std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 |
                                    std::uint64_t{p[3]} << 24 | std::uint64_t{p[4]} << 32 | std::uint64_t{p[5]} << 40 |
                                    std::uint64_t{p[6]} << 48 | std::uint64_t{p[7]} << 56;
        if (bytes != zeros)
            return p + std::countr_zero(bytes ^ zeros) / 8;
    }
}

// Most tokens stand whole in the block and their values fit: those are read
// here, inline, whatever their sign and leading zeros, and every other one by
// extract_value_carefully.
inline bool extract_value(Value_source& source, std::int32_t& value)
{
    const unsigned char* p = source.next;
    while (is_value_white(*p))
        ++p;
    const bool negative = *p == '-';
    const unsigned char* const digits = p + (negative || *p == '+');
    // Leading zeros add nothing to the value, and a value rarely has them:
    // one test of the first digit, which the loop reads anyway.
    const unsigned char* significant = digits;
    auto d = static_cast<unsigned>(*significant - '0');
    if (d == 0) {
        significant = skip_zeros(significant);
        d = static_cast<unsigned>(*significant - '0');
    }
    const unsigned char* q = significant;
    // Wraps past nine digits: such a value is read again below.
    std::uint32_t magnitude = 0;
    for (; d <= 9; d = static_cast<unsigned>(*++q - '0'))
        magnitude = magnitude * 10 + d;
    if (source.failed || q == digits || q == source.end)
        return extract_value_carefully(source, value);
    // Nine digits always fit 32 bits; ten up to 2^31 - 1, or 2^31 after a '-'.
    if (q - significant > 9) {
        const std::uint64_t exact = ten_digits_at_most(significant, q);
        if (exact > std::uint64_t{0x7fffffff} + negative)
            return extract_value_carefully(source, value);
        magnitude = static_cast<std::uint32_t>(exact);
    }
    source.next = q;
    value = static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude);
    ++source.values;
    return true;
}

// The four header values of a pawns file: rows, columns, pawns, enemies.
void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q);
