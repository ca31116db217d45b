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

bool read_value(Value_source& source, std::int32_t& value)
{
    if (source.failed)
        return false;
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
    const std::int64_t limit =
        negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()} : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    do {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = next_byte(source);
    } while (is_digit(c));
    // The byte after the digits came from the buffer, unless the input ended.
    if (c != EOF)
        --source.pos;

    if (magnitude > limit) {
        magnitude = limit;
        source.failed = true;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    source.values += !source.failed;
    return !source.failed;
}

void read_header(Value_source& source, std::int32_t& n, std::int32_t& m, std::int32_t& k, std::int32_t& q)
{
    read_value(source, n);
    read_value(source, m);
    read_value(source, k);
    read_value(source, q);
}
