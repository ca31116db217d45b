#include "read_number.h"

#include <cerrno>
#include <unistd.h>

static int source = -1;
static unsigned char buffer[1 << 16];
static std::size_t pos, len;
static int read_error;

void start_reading(int fd)
{
    source = fd;
    pos = len = 0;
    read_error = 0;
}

static bool refill()
{
    if (read_error != 0)
        return false;
    ssize_t got;
    do
        got = read(source, buffer, sizeof buffer);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        read_error = errno;
    pos = 0;
    len = got > 0 ? static_cast<std::size_t>(got) : 0;
    return len > 0;
}

// The next byte, or -1 at the end of the input or after a failed read.
static int next_byte()
{
    if (pos == len && !refill())
        return -1;
    return buffer[pos++];
}

static bool is_white(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int read_number(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    int c;
    do
        c = next_byte();
    while (is_white(c));
    if (c < 0) {
        value = 0;
        return read_error;
    }

    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = next_byte();
    // The magnitude is kept within 2^63, the largest any 64-bit value needs.
    const std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool valid = c >= '0' && c <= '9';
    for (; c >= 0 && !is_white(c); c = next_byte()) {
        if (c < '0' || c > '9' || magnitude > (limit - (c - '0')) / 10)
            valid = false;
        else
            magnitude = magnitude * 10 + (c - '0');
    }
    if (read_error != 0)
        return read_error;
    if (!valid)
        return invalid_numeric_format;

    std::int64_t result;
    if (negative)
        result = magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    else if (magnitude == limit)
        return invalid_numeric_format;
    else
        result = static_cast<std::int64_t>(magnitude);
    if (result < min || result > max)
        return invalid_numeric_format;
    value = result;
    return 0;
}
