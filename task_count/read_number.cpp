#include "read_number.h"

#include <algorithm>
#include <cstddef>

#include "system_files.h"
#include "work_area.h"

Read_position read_position;

static System_file source;
// Bytes in memory, read through the block as a file is.
static const unsigned char* memory;
static std::size_t memory_left;
static bool from_memory;
static std::size_t block_size = input_block_size;
// The block ends in a 0 byte (see Read_position). Its bytes are those of the
// work area's tasks, which the count fills only once reading is done.
static unsigned char* const block = reinterpret_cast<unsigned char*>(work_area);
static_assert(sizeof work_area > input_block_size);
static std::size_t pos, len;
static int read_error;

// Where the value being read began in the block, and what of it an earlier
// block held, so that a value found bad can be shown as it stood. Copied only
// when a block ends inside a value.
static std::size_t token_start;
// Bytes carried past what is kept are digits: a block ends inside a value
// only in its digits or right after its sign.
static char carried[shown_token_bytes];
static std::size_t carried_len, carried_size;

// Where the inline path of read_number goes on from.
static void publish_position()
{
    read_position = {block + pos, block + len};
}

static void start(std::size_t size)
{
    block_size = size;
    pos = len = 0;
    block[0] = 0;
    publish_position();
    read_error = 0;
}

void start_reading(System_file file)
{
    source = file;
    from_memory = false;
    start(input_block_size);
}

void start_reading_bytes(const unsigned char* data, std::size_t size, std::size_t block_bytes)
{
    from_memory = true;
    memory = data;
    memory_left = size;
    start(std::clamp<std::size_t>(block_bytes, 1, input_block_size));
}

// Reads the next block. False at the end of the input or after a failed read.
static bool refill()
{
    if (read_error != 0)
        return false;
    if (from_memory) {
        len = std::min(block_size, memory_left);
        std::copy_n(memory, len, block);
        memory += len;
        memory_left -= len;
    } else {
        read_error = read_block(source, block, block_size, len);
    }
    block[len] = 0;
    pos = 0;
    return len > 0;
}

// refill() for a block that ends inside a value: keeps the value's start.
static bool refill_in_token()
{
    for (std::size_t i = token_start; i < len && carried_len < sizeof carried; ++i)
        carried[carried_len++] = static_cast<char>(block[i]);
    carried_size += len - token_start;
    token_start = 0;
    return refill();
}

static unsigned digit(unsigned c)
{
    return c - '0';
}

// Skips white space; false when the input ends first.
static bool skip_white()
{
    for (;;) {
        while (pos < len && is_number_white(block[pos]))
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
        const unsigned char* p = block + pos;
        const unsigned char* end = block + len;
        if (significant == 0)
            while (p < end && *p == '0')
                ++p;
        const unsigned char* first = p;
        for (unsigned d; p < end && (d = digit(*p)) <= 9; ++p)
            magnitude = magnitude * 10 + d;
        significant = static_cast<int>(std::min<std::ptrdiff_t>(significant + (p - first), 20));
        pos = static_cast<std::size_t>(p - block);
        if (pos < len || !refill_in_token())
            return significant;
    }
}

// The value from its sign and digits, once the token has ended.
static int value_of(std::int64_t& value, std::int64_t min, std::int64_t max, bool negative, std::uint64_t magnitude,
                    int significant)
{
    if (read_error != 0)
        return read_error;
    if (pos < len && !is_number_white(block[pos]))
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

// Reads a value of any form, which may run into the next block.
static int read_number_across_blocks(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    if (!skip_white()) {
        value = 0;
        return read_error;
    }
    token_start = pos;
    carried_len = carried_size = 0;
    const bool negative = block[pos] == '-';
    if (block[pos] == '-' || block[pos] == '+')
        if (++pos == len)
            refill_in_token();
    if (pos == len || digit(block[pos]) > 9)
        return read_error != 0 ? read_error : invalid_numeric_format;

    std::uint64_t magnitude = 0;
    const int significant = read_digits(magnitude);
    return value_of(value, min, max, negative, magnitude, significant);
}

int read_number_carefully(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    pos = static_cast<std::size_t>(read_position.next - block);
    const int result = read_number_across_blocks(value, min, max);
    publish_position();
    return result;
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
    token.size += carried_size - carried_len;
    digits += carried_size - carried_len;
    // The rest of the value, across blocks if need be.
    for (pos = token_start;; pos = 0) {
        for (; pos < len && !is_number_white(block[pos]); ++pos)
            keep(block[pos]);
        if (pos < len || !refill())
            break;
    }
    token.integer = token.integer && digits > 0;
    publish_position();
    return token;
}
