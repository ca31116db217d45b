#include "read_number.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "system_files.h"

static System_file source;
static bool from_memory;
static unsigned char block[1 << 16];
static const unsigned char* buffer = block;
static std::size_t pos, len;
static int read_error;

// Where the value being read began in the block, and what of it an earlier
// block held, so that a value found bad can be shown as it stood. Copied only
// when a block ends inside a value.
static std::size_t token_start;
static char carried[shown_token_bytes];
static std::size_t carried_len;

void start_reading(System_file file)
{
    source = file;
    from_memory = false;
    buffer = block;
    pos = len = 0;
    read_error = 0;
}

void start_reading_bytes(const unsigned char* data, std::size_t size)
{
    from_memory = true;
    buffer = data;
    pos = 0;
    len = size;
    read_error = 0;
}

// Reads the next block. False at the end of the input or after a failed read.
static bool refill()
{
    if (read_error != 0 || from_memory)
        return false;
    read_error = read_block(source, block, sizeof block, len);
    buffer = block;
    pos = 0;
    return len > 0;
}

// refill() for a block that ends inside a value: keeps the value's start.
static bool refill_in_token()
{
    if (from_memory)
        return false;
    for (std::size_t i = token_start; i < len && carried_len < sizeof carried; ++i)
        carried[carried_len++] = static_cast<char>(buffer[i]);
    token_start = 0;
    return refill();
}

static bool is_white(unsigned c)
{
    return c == ' ' || c - '\t' <= '\r' - '\t';
}

static unsigned digit(unsigned c)
{
    return c - '0';
}

// Skips white space; false when the input ends first.
static bool skip_white()
{
    for (;;) {
        while (pos < len && is_white(buffer[pos]))
            ++pos;
        if (pos < len)
            return true;
        if (!refill())
            return false;
    }
}

// Consumes a run of digits, across blocks, into magnitude. Returns how many
// digits follow the leading zeros, up to 20: 19 always fit in 64 unsigned
// bits, 20 never fit a signed value.
static int read_digits(std::uint64_t& magnitude)
{
    int significant = 0;
    for (;;) {
        const unsigned char* p = buffer + pos;
        const unsigned char* end = buffer + len;
        if (significant == 0)
            while (p < end && *p == '0')
                ++p;
        const unsigned char* first = p;
        for (unsigned d; p < end && (d = digit(*p)) <= 9; ++p)
            magnitude = magnitude * 10 + d;
        significant = static_cast<int>(std::min<std::ptrdiff_t>(significant + (p - first), 20));
        pos = static_cast<std::size_t>(p - buffer);
        if (pos < len || !refill_in_token())
            return significant;
    }
}

// Eight bytes from p, the first in the lowest byte, whatever the machine's
// byte order. Written out whole, compilers make it one load (byte-swapped
// on a big-endian machine); as a loop, they do not.
static std::uint64_t load8(const unsigned char* p)
{
    return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24 |
           std::uint64_t{p[4]} << 32 | std::uint64_t{p[5]} << 40 | std::uint64_t{p[6]} << 48 |
           std::uint64_t{p[7]} << 56;
}

static constexpr std::uint64_t each_byte(std::uint64_t b)
{
    return b * 0x0101010101010101;
}

// How many of the eight bytes, from the first, are digits. A byte below '0'
// borrows from the bytes after it, so only the first non-digit is exact,
// which is the one that counts.
static int digit_run(std::uint64_t bytes)
{
    const std::uint64_t x = bytes - each_byte('0');
    const std::uint64_t not_digit = (x | (x + each_byte(0x76))) & each_byte(0x80);
    return not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
}

// The value of the first `count` (1 to 8) digits: neighbouring digits are
// joined into pairs, pairs into fours, fours into eight, all lanes at once.
static std::uint64_t digits_value(std::uint64_t bytes, int count)
{
    std::uint64_t x = (bytes - each_byte('0')) << (8 * (8 - count));
    x = (x * 10 + (x >> 8)) & 0x00ff00ff00ff00ff;
    x = (x * 100 + (x >> 16)) & 0x0000ffff0000ffff;
    return (x * 10000 + (x >> 32)) & 0xffffffff;
}

static constexpr std::uint64_t power_of_ten[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// read_digits for a run that starts at least in_block_slack bytes before the
// end of the block, eight digits at a time. A run that fills the slack has
// more than 19 digits, too many for any value unless they are leading zeros.
static constexpr std::size_t in_block_slack = 24;

static int read_digits_in_block(std::uint64_t& magnitude)
{
    const unsigned char* p = buffer + pos;
    int count = 0;
    for (int run = 8; run == 8 && count < static_cast<int>(in_block_slack); count += run) {
        const std::uint64_t bytes = load8(p + count);
        run = digit_run(bytes);
        if (run > 0)
            magnitude = magnitude * power_of_ten[run] + digits_value(bytes, run);
    }
    if (count > 19 && *p == '0') {
        magnitude = 0;
        return read_digits(magnitude);
    }
    pos += static_cast<std::size_t>(count);
    return std::min(count, 20);
}

// The value from its sign and digits, once the token has ended.
static int value_of(std::int64_t& value, std::int64_t min, std::int64_t max, bool negative, std::uint64_t magnitude,
                    int significant)
{
    if (read_error != 0)
        return read_error;
    if (pos < len && !is_white(buffer[pos]))
        return invalid_numeric_format;
    const std::uint64_t limit = std::uint64_t{1} << 63;
    if (significant > 19 || magnitude > limit || (!negative && magnitude == limit))
        return invalid_numeric_format;
    const std::int64_t result =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (result < min || result > max)
        return invalid_numeric_format;
    value = result;
    return 0;
}

// read_number for a value that may run into the next block.
static int read_number_across_blocks(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    if (!skip_white()) {
        value = 0;
        return read_error;
    }
    token_start = pos;
    carried_len = 0;
    const bool negative = buffer[pos] == '-';
    if (buffer[pos] == '-' || buffer[pos] == '+')
        if (++pos == len)
            refill_in_token();
    if (pos == len || digit(buffer[pos]) > 9)
        return read_error != 0 ? read_error : invalid_numeric_format;

    std::uint64_t magnitude = 0;
    const int significant = len - pos >= in_block_slack ? read_digits_in_block(magnitude) : read_digits(magnitude);
    return value_of(value, min, max, negative, magnitude, significant);
}

// Most values stand whole in the block, with room after them: those are read
// straight from it, with no refill to think of.
int read_number(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    std::size_t at = pos;
    while (at < len && is_white(buffer[at]))
        ++at;
    pos = at;
    if (len - at <= in_block_slack)
        return read_number_across_blocks(value, min, max);
    token_start = at;
    carried_len = 0;
    const bool negative = buffer[at] == '-';
    pos = at + (buffer[at] == '-' || buffer[at] == '+');
    if (digit(buffer[pos]) > 9)
        return invalid_numeric_format;
    std::uint64_t magnitude = 0;
    const int significant = read_digits_in_block(magnitude);
    return value_of(value, min, max, negative, magnitude, significant);
}

int input_error()
{
    return read_error;
}

Token_text bad_token()
{
    Token_text token{{}, 0, true};
    std::size_t digits = 0;
    const auto keep = [&](unsigned char c) {
        if (token.size < sizeof token.bytes)
            token.bytes[token.size] = static_cast<char>(c);
        const bool sign = token.size == 0 && (c == '-' || c == '+');
        digits += digit(c) <= 9;
        token.integer = token.integer && (sign || digit(c) <= 9);
        ++token.size;
    };
    for (std::size_t i = 0; i < carried_len; ++i)
        keep(static_cast<unsigned char>(carried[i]));
    // The rest of the value, across blocks if need be.
    for (pos = token_start;; pos = 0) {
        for (; pos < len && !is_white(buffer[pos]); ++pos)
            keep(buffer[pos]);
        if (pos < len || !refill())
            break;
    }
    token.integer = token.integer && digits > 0;
    return token;
}
