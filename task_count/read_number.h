#pragma once
// The number reader of task_count.
//
// A value is a token of bytes between white space (blank, tab, CR, LF, VT, FF):
// an optional '+' or '-' and one or more decimal digits, of any length. A token
// of any other form, or whose value lies outside the range asked for, is error
// invalid_numeric_format. White space up to the end of the input reads as 0.
//
// Cost: one pass over the bytes, eight digits joined at a time; each token
// whose value is in range is read inline where it stands whole in the block, whatever its
// leading zeros and sign; the careful path, byte by byte, takes a token cut
// by the block's end and a bad one.
// Checked against the plain parser (tests/plain/plain_number.h) by
// tests/read_number_test.cpp and the fuzz target tests/fuzz/fuzz_reader.cpp,
// at every block size.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform.h"
#include "tasks.h"

inline constexpr int invalid_numeric_format = 106;

// How much of a bad token an error report shows.
inline constexpr std::size_t shown_token_bytes = 40;

// The input is read a block at a time, a file's and bytes in memory alike,
// into room the caller lends for the reading: input_block_room bytes, for a
// block and, from the 0 byte that ends it, the widest load a reader makes
// there (widest_load bytes). Memory the program needs only later will do, so
// that reading touches no fresh pages of its own.
inline constexpr std::size_t input_block_size = 1 << 16;
inline constexpr std::size_t widest_load = 16;
inline constexpr std::size_t input_block_room = input_block_size + widest_load;

// Reads from the open file from here on, through room.
void start_reading(System_file file, unsigned char* room);
// Reads the size bytes at data from here on, block_bytes at a time (1 up to
// input_block_size), through room, by the same code that reads a file; they
// must outlive the reading.
void start_reading_bytes(const unsigned char* data, std::size_t size, unsigned char* room,
                         std::size_t block_bytes = input_block_size);

// Where reading stands in the block: its next byte and the end of its bytes.
// The block ends in a 0 byte, which is neither white space, sign nor digit,
// so a scan stops there without a bounds test.
struct Read_position {
    const unsigned char* next;
    const unsigned char* end;
};
extern Read_position read_position;

// A table: one load and one test a byte, where two ranges took two of each.
// Copied in the pawns reader (is_value_white): the programs share no source folder.
inline constexpr auto number_white = [] {
    std::array<bool, 256> white{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        white[c] = true;
    return white;
}();

// 1 for a sign, '+' or '-', and 0 for any other byte: how many bytes of a
// token come before its digits.
inline constexpr auto number_sign = [] {
    std::array<unsigned char, 256> length{};
    length['+'] = length['-'] = 1;
    return length;
}();

// All ones for '-' and 0 for any other byte: the mask that makes a value of
// a magnitude, (magnitude ^ mask) - mask, by arithmetic, not a test, since
// signs follow no pattern a predictor could learn. One load of a table in
// place of a comparison and the steps that widen it.
inline constexpr auto number_negative = [] {
    std::array<std::int8_t, 256> mask{};
    mask['-'] = -1;
    return mask;
}();

inline std::uint64_t negative_mask(unsigned char c)
{
    return static_cast<std::uint64_t>(std::int64_t{number_negative[c]});
}

inline bool is_number_white(unsigned char c)
{
    return number_white[c];
}

// Eight digits at a time, with no branch per digit.
namespace number_digits {

// Eight bytes from p, the first in the lowest byte, whatever the machine's
// byte order. Written out whole: the form that g++ and clang can turn into
// one load (byte-swapped on a big-endian machine), which they do not for a
// loop.
inline std::uint64_t load8(const unsigned char* p)
{
    return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24 |
           std::uint64_t{p[4]} << 32 | std::uint64_t{p[5]} << 40 | std::uint64_t{p[6]} << 48 |
           std::uint64_t{p[7]} << 56;
}

inline constexpr std::uint64_t each_byte(std::uint64_t b)
{
    return b * 0x0101010101010101;
}

// How many of the eight bytes, from the first, are digits. A byte below '0'
// borrows from the bytes after it, so only the first non-digit is exact,
// which is the one that counts.
inline int leading_digits(std::uint64_t bytes)
{
    const std::uint64_t x = bytes - each_byte('0');
    const std::uint64_t not_digit = (x | (x + each_byte(0x76))) & each_byte(0x80);
    // countr_zero gives 64 for eight digits: no branch.
    return std::countr_zero(not_digit) / 8;
}

// The value of the first `count` (1 to 8) digits: neighbouring digits are
// joined two by two, then four by four, then all eight, every lane at once.
// Each join is one multiply: x * (10 << 8 | 1) puts 10 * a + b in the byte of
// b, for every two neighbouring bytes a, b, and no sum carries into the next
// lane.
inline std::uint64_t join_digits(std::uint64_t bytes, int count)
{
    std::uint64_t x = (bytes - each_byte('0')) << (8 * (8 - count));
    x = (x * (10 << 8 | 1)) >> 8 & 0x00ff00ff00ff00ff;
    x = (x * (100 << 16 | 1)) >> 16 & 0x0000ffff0000ffff;
    return (x * (std::uint64_t{10000} << 32 | 1)) >> 32;
}

inline constexpr std::uint64_t power_of_ten[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Adds the digits at p to magnitude, wrapping past 19 digits; returns where
// they end. They must end in a byte that is not a digit, with
// eight bytes readable from there.
inline const unsigned char* add_digits(const unsigned char* p, std::uint64_t& magnitude)
{
    for (int taken = 8; taken == 8; p += taken) {
        const std::uint64_t bytes = load8(p);
        taken = leading_digits(bytes);
        if (taken > 0)
            magnitude = magnitude * power_of_ten[taken] + join_digits(bytes, taken);
    }
    return p;
}

// Whether the `count` bytes at p, fewer than eight, are all '0'. Eight bytes
// must be readable from p.
inline bool few_zeros(const unsigned char* p, std::size_t count)
{
    // The first `count` bytes are the lowest, whatever the byte order.
    const std::uint64_t low_bytes = (std::uint64_t{1} << (8 * count)) - 1;
    return ((load8(p) ^ each_byte('0')) & low_bytes) == 0;
}

// Whether the `count` bytes at p are all '0', eight at a time. Eight bytes
// must be readable from p.
inline bool only_zeros(const unsigned char* p, std::size_t count)
{
    for (; count >= 8; count -= 8, p += 8)
        if (load8(p) != each_byte('0'))
            return false;
    return few_zeros(p, count);
}

// Whether the `length` digits at p, 19 or more, whose value modulo 2^64
// is magnitude, fits a signed 64-bit value after a sign whose mask is `mask`
// (0, or all ones after a '-'): all but its last 19 digits are zeros, so that
// magnitude is exact, and it is at most 2^63 - 1, or 2^63 after a '-'.
inline bool long_digits_fit(const unsigned char* p, std::size_t length, std::uint64_t magnitude, std::uint64_t mask)
{
    return magnitude <= (std::uint64_t{1} << 63) - 1 - mask && (length == 19 || only_zeros(p, length - 19));
}

}  // namespace number_digits

// read_number for every token, of any form, wherever it stands.
int read_number_carefully(std::int64_t& value, std::int64_t min, std::int64_t max);

// Reads the token at p, past any white space, where it stands whole in the
// block: an optional sign and digits, any number of them leading zeros,
// whose value is within 64 bits, followed by white space. Then p moves past
// it and the white byte after it, and the result is true; otherwise p and
// value may be anything, and the careful path must read the token.
inline bool read_number_inline(const unsigned char*& p, std::int64_t& value)
{
    while (is_number_white(*p))
        ++p;
    const std::uint64_t mask = negative_mask(*p);
    p += number_sign[*p];
    const unsigned char* const digits = p;
    // Wraps past 19 digits: long_digits_fit tells whether it did.
    std::uint64_t magnitude = 0;
    p = number_digits::add_digits(p, magnitude);
    value = static_cast<std::int64_t>((magnitude ^ mask) - mask);
    // Up to 18 digits always fit 64 bits. One test on the common path, for
    // no digit and for 19 or more alike: the length less one, unsigned.
    const auto length = static_cast<std::size_t>(p - digits);
    if (length - 1 >= 18 && (length == 0 || !number_digits::long_digits_fit(digits, length, magnitude, mask)))
        return false;
    const bool ends_white = is_number_white(*p);
    p += ends_white;
    return ends_white;
}

// Reads the next value into value. Returns 0, invalid_numeric_format, or the
// operating system's error code when the input cannot be read.
//
// Most tokens stand whole in the block: those whose value is in range are
// read here, inline, and every other one, cut by the block's end or bad, by
// read_number_carefully.
inline int read_number(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    const unsigned char* p = read_position.next;
    std::int64_t result = 0;
    if (!read_number_inline(p, result) || result < min || result > max)
        return read_number_carefully(value, min, max);
    read_position.next = p;
    value = result;
    return 0;
}

// Reads pairs of 64-bit values, a requirement and a reward each, into
// out[0, max), while read_number_inline would take both values of a pair;
// returns how many pairs it read. Reading then stands at the first pair it
// did not read, which read_number must read value by value. The path is
// chosen once at start-up: the vector path where the processor has it
// (read_pairs_vector.cpp), the portable one elsewhere.
std::size_t read_pairs(Entry* out, std::size_t max);

// The operating system's error code of the failed read, or 0 when every read
// succeeded: tells a failed read from a bad token.
int input_error();

// The token that read_number just found bad, for the report: its first
// shown_token_bytes bytes, its whole size, and whether it is a well-formed
// integer, so that only its value's size was wrong. Reads on to the token's
// end.
struct Token_text {
    char bytes[shown_token_bytes];
    std::size_t size;
    bool integer;
};
Token_text bad_token();
