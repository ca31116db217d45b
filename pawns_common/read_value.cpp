#include "read_value.h"

#include <algorithm>
#include <cerrno>
#include <limits>

static bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

static void start(Value_source& source, std::size_t block_bytes)
{
    source.block_bytes = std::clamp<std::size_t>(block_bytes, 1, value_block_size);
    source.block[0] = 0;
    source.next = source.end = source.block;
    source.error = 0;
    source.values = 0;
}

void read_from_file(Value_source& source, std::FILE* file, bool opened)
{
    source.file = file;
    start(source, value_block_size);
    source.failed = !opened;
}

void read_from_bytes(Value_source& source, const unsigned char* data, std::size_t size, std::size_t block_bytes)
{
    source.file = nullptr;
    source.memory = data;
    source.memory_left = size;
    start(source, block_bytes);
    source.failed = false;
}

// Reads the next block; false at the end of the input or after a failed read.
static bool refill(Value_source& source)
{
    std::size_t got = 0;
    if (source.file == nullptr) {
        got = std::min(source.block_bytes, source.memory_left);
        std::copy_n(source.memory, got, source.block);
        source.memory += got;
        source.memory_left -= got;
    } else {
        got = std::fread(source.block, 1, source.block_bytes, source.file);
        if (got == 0 && std::ferror(source.file) != 0 && source.error == 0)
            source.error = errno;
    }
    source.block[got] = 0;
    source.next = source.block;
    source.end = source.block + got;
    return got > 0;
}

static int next_byte(Value_source& source)
{
    if (source.next == source.end && !refill(source))
        return EOF;
    return *source.next++;
}

static std::int64_t limit_of(bool negative)
{
    return negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                    : std::numeric_limits<std::int32_t>::max();
}

// Byte by byte, across blocks.
bool extract_value_carefully(Value_source& source, std::int32_t& value)
{
    if (source.failed)
        return false;
    int c;
    do
        c = next_byte(source);
    while (c != EOF && is_value_white(static_cast<unsigned>(c)));

    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = next_byte(source);
    if (!is_digit(c)) {
        source.failed = true;
        return false;
    }

    // The magnitude stops growing once it passes the limit, so it never
    // overflows; past it, the value is cut to the limit and the read fails,
    // as a stream extraction does.
    const std::int64_t limit = limit_of(negative);
    std::int64_t magnitude = 0;
    do {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = next_byte(source);
    } while (is_digit(c));
    // The byte after the digits came from the block, unless the input ended.
    if (c != EOF)
        --source.next;
    if (magnitude > limit) {
        magnitude = limit;
        source.failed = true;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    source.values += !source.failed;
    return !source.failed;
}

std::uint64_t ten_digits_at_most(const unsigned char* first, const unsigned char* last)
{
    if (last - first > 10)
        return ~std::uint64_t{0};
    std::uint64_t exact = 0;
    for (; first < last; ++first)
        exact = exact * 10 + static_cast<unsigned>(*first - '0');
    return exact;
}

void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q)
{
    extract_value(source, n);
    extract_value(source, m);
    extract_value(source, k);
    extract_value(source, q);
}
