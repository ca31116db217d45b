// The number reader's blocks and its careful path: every token that the
// inline path of read_number.h does not take, good or bad, and the text of a
// bad one for its report. What it costs and what it is checked against:
// read_number.h.

#include "read_number.h"

#include <algorithm>
#include <cstddef>

#include "platform.h"
#include "read_pairs.h"

Read_position read_position;

static System_file source;
// Bytes in memory, read through the block as a file is.
static const unsigned char* memory;
static std::size_t memory_left;
static bool from_memory;
static std::size_t block_size = input_block_size;
// A block of bytes, the 0 byte that ends it (see Read_position), and room for
// the widest load at that end mark: input_block_room bytes, lent by the
// caller.
static unsigned char* block;
static_assert(sizeof(std::uint64_t) <= widest_load, "add_digits's load at the end mark");
static int read_error;

// Where the token being read began in the block, and what of it an earlier
// block held, so that a token found bad can be shown as it stood. Copied only
// when a block ends inside a token.
static const unsigned char* token_begin;
// Bytes carried past what is kept are digits: a block ends inside a token
// only in its digits or right after its sign.
static char carried[shown_token_bytes];
static std::size_t carried_len, carried_size;

static void use_room(unsigned char* room, std::size_t size)
{
    block = room;
    block_size = size;
    block[0] = 0;
    read_position = {block, block};
    read_error = 0;
}

void start_reading(System_file file, unsigned char* room)
{
    source = file;
    from_memory = false;
    use_room(room, input_block_size);
}

void start_reading_bytes(const unsigned char* data, std::size_t size, unsigned char* room, std::size_t block_bytes)
{
    from_memory = true;
    memory = data;
    memory_left = size;
    use_room(room, std::clamp<std::size_t>(block_bytes, 1, input_block_size));
}

// Reads the next block. False at the end of the input or after a failed read.
static bool refill()
{
    if (read_error != 0)
        return false;
    std::size_t got = 0;
    if (from_memory) {
        got = std::min(block_size, memory_left);
        std::copy_n(memory, got, block);
        memory += got;
        memory_left -= got;
    } else {
        read_error = read_block(source, block, block_size, got);
    }
    block[got] = 0;
    read_position = {block, block + got};
    return got > 0;
}

// refill() for a block that ends inside a token: keeps what the block held of it.
static bool refill_in_token()
{
    for (const unsigned char* p = token_begin; p < read_position.end && carried_len < sizeof carried; ++p)
        carried[carried_len++] = static_cast<char>(*p);
    carried_size += static_cast<std::size_t>(read_position.end - token_begin);
    token_begin = block;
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
        while (is_number_white(*read_position.next))
            ++read_position.next;
        if (read_position.next < read_position.end)
            return true;
        if (!refill())
            return false;
    }
}

// Consumes the digits at the reading position, across blocks, into
// magnitude. Returns how many digits follow the leading zeros, up to 20: 19
// always fit in 64 unsigned bits, 20 never fit a signed value.
static int read_digits(std::uint64_t& magnitude)
{
    int significant = 0;
    for (;;) {
        const unsigned char* p = read_position.next;
        if (significant == 0)
            while (*p == '0')
                ++p;
        const unsigned char* first = p;
        for (unsigned d; (d = digit(*p)) <= 9; ++p)
            magnitude = magnitude * 10 + d;
        significant = static_cast<int>(std::min<std::ptrdiff_t>(significant + (p - first), 20));
        read_position.next = p;
        if (p < read_position.end || !refill_in_token())
            return significant;
    }
}

// The value from its sign and digits, once the token has ended.
static int checked_value(std::int64_t& value, std::int64_t min, std::int64_t max, bool negative,
                         std::uint64_t magnitude, int significant)
{
    if (read_error != 0)
        return read_error;
    if (read_position.next < read_position.end && !is_number_white(*read_position.next))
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

int read_number_carefully(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    if (!skip_white()) {
        value = 0;
        return read_error;
    }
    token_begin = read_position.next;
    carried_len = carried_size = 0;
    const unsigned char lead = *read_position.next;
    const bool negative = lead == '-';
    if ((lead == '-' || lead == '+') && ++read_position.next == read_position.end)
        refill_in_token();
    // The end mark is no digit either.
    if (digit(*read_position.next) > 9)
        return read_error != 0 ? read_error : invalid_numeric_format;

    std::uint64_t magnitude = 0;
    const int significant = read_digits(magnitude);
    return checked_value(value, min, max, negative, magnitude, significant);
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
        const bool is_sign = token.size == 0 && (c == '-' || c == '+');
        digits += digit(c) <= 9;
        token.integer = token.integer && (is_sign || digit(c) <= 9);
        ++token.size;
    };
    for (std::size_t i = 0; i < carried_len; ++i)
        keep(static_cast<unsigned char>(carried[i]));
    token.size += carried_size - carried_len;
    digits += carried_size - carried_len;
    // The rest of the token, across blocks if need be.
    for (const unsigned char* p = token_begin;; p = read_position.next) {
        for (; p < read_position.end && !is_number_white(*p); ++p)
            keep(*p);
        if (p < read_position.end) {
            read_position.next = p;
            break;
        }
        if (!refill()) {
            read_position.next = read_position.end;
            break;
        }
    }
    token.integer = token.integer && digits > 0;
    return token;
}

std::size_t read_pairs_portable(const unsigned char*& next, Entry* out, std::size_t max)
{
    std::size_t pairs = 0;
    for (const unsigned char* p = next; pairs < max; ++pairs, next = p)
        if (!read_number_inline(p, out[pairs].requirement) || !read_number_inline(p, out[pairs].reward))
            break;
    return pairs;
}

// Chosen once, at start-up.
static Pairs_reader pairs_reader = vector_pairs_reader() != nullptr ? vector_pairs_reader() : read_pairs_portable;

bool use_vector_pairs(bool wanted)
{
    const Pairs_reader vector = vector_pairs_reader();
    pairs_reader = wanted && vector != nullptr ? vector : read_pairs_portable;
    return pairs_reader != read_pairs_portable;
}

bool vector_pairs_in_use()
{
    return pairs_reader != read_pairs_portable;
}

std::size_t read_pairs(Entry* out, std::size_t max)
{
    return pairs_reader(read_position.next, out, max);
}
