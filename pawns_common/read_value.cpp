#include "read_value.h"

#include <cerrno>
#include <limits>

static bool is_white(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

static bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

static int next_byte(Value_source& source)
{
    if (source.pos == source.len) {
        if (source.file == nullptr)
            return EOF;
        source.pos = 0;
        source.len = std::fread(source.block, 1, sizeof source.block, source.file);
        if (source.len == 0) {
            if (std::ferror(source.file) != 0 && source.error == 0)
                source.error = errno;
            return EOF;
        }
    }
    return source.bytes[source.pos++];
}

void read_from_file(Value_source& source, std::FILE* file, bool opened)
{
    source.file = file;
    source.bytes = source.block;
    source.pos = source.len = 0;
    source.failed = !opened;
    source.error = 0;
    source.values = 0;
}

void read_from_bytes(Value_source& source, const unsigned char* data, std::size_t size)
{
    source.file = nullptr;
    source.bytes = data;
    source.pos = 0;
    source.len = size;
    source.failed = false;
    source.error = 0;
    source.values = 0;
}

static std::int64_t limit_of(bool negative)
{
    return negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                    : std::numeric_limits<std::int32_t>::max();
}

// The value from its sign and magnitude; a magnitude past the limit is cut
// to it and fails the reading, as a stream extraction does.
static bool store(Value_source& source, std::int32_t& value, bool negative, std::int64_t magnitude)
{
    if (magnitude > limit_of(negative)) {
        magnitude = limit_of(negative);
        source.failed = true;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    source.values += !source.failed;
    return !source.failed;
}

// read_value byte by byte, for a value that may run into the next block.
static bool read_value_across_blocks(Value_source& source, std::int32_t& value)
{
    int c;
    do
        c = next_byte(source);
    while (is_white(c));

    bool negative = c == '-';
    if (c == '-' || c == '+')
        c = next_byte(source);
    if (!is_digit(c)) {
        source.failed = true;
        return false;
    }

    // The magnitude stops growing once it passes the limit, so it never overflows.
    const std::int64_t limit = limit_of(negative);
    std::int64_t magnitude = 0;
    do {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = next_byte(source);
    } while (is_digit(c));
    // The byte after the digits came from the buffer, unless the input ended.
    if (c != EOF)
        --source.pos;
    return store(source, value, negative, magnitude);
}

// Most values stand whole in the block, followed by a byte of it: those are
// read straight from it, with no call per byte.
bool read_value(Value_source& source, std::int32_t& value)
{
    if (source.failed)
        return false;
    const unsigned char* const end = source.bytes + source.len;
    const unsigned char* p = source.bytes + source.pos;
    while (p < end && is_white(*p))
        ++p;
    const unsigned char* const start = p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    const unsigned char* const digits = p;
    const std::int64_t limit = limit_of(negative);
    std::int64_t magnitude = 0;
    for (; p < end && is_digit(*p); ++p)
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*p - '0');
    // At the block's end the value may go on in the next one.
    if (p == end && source.file != nullptr) {
        source.pos = static_cast<std::size_t>(start - source.bytes);
        return read_value_across_blocks(source, value);
    }
    source.pos = static_cast<std::size_t>(p - source.bytes);
    if (p == digits) {
        source.failed = true;
        return false;
    }
    return store(source, value, negative, magnitude);
}

void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q)
{
    read_value(source, n);
    read_value(source, m);
    read_value(source, k);
    read_value(source, q);
}
