#include "read_number.h"

#include <algorithm>
#include <cstddef>

#include "system_files.h"

static System_file source;
static unsigned char buffer[1 << 16];
static std::size_t pos, len;
static int read_error;

void start_reading(System_file file)
{
    source = file;
    pos = len = 0;
    read_error = 0;
}

// Reads the next block. False at the end of the input or after a failed read.
static bool refill()
{
    if (read_error != 0)
        return false;
    read_error = read_block(source, buffer, sizeof buffer, len);
    pos = 0;
    return len > 0;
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
        if (pos < len || !refill())
            return significant;
    }
}

int read_number(std::int64_t& value, std::int64_t min, std::int64_t max)
{
    if (!skip_white()) {
        value = 0;
        return read_error;
    }
    const bool negative = buffer[pos] == '-';
    if (buffer[pos] == '-' || buffer[pos] == '+')
        if (++pos == len)
            refill();
    if (pos == len || digit(buffer[pos]) > 9)
        return read_error != 0 ? read_error : invalid_numeric_format;

    std::uint64_t magnitude = 0;
    const int significant = read_digits(magnitude);
    if (read_error != 0)
        return read_error;
    if (pos < len && !is_white(buffer[pos]))
        return invalid_numeric_format;

    const std::uint64_t limit = std::uint64_t{1} << 63;
    if (significant > 19 || magnitude > limit || (!negative && magnitude == limit))
        return invalid_numeric_format;
    const std::int64_t result = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (result < min || result > max)
        return invalid_numeric_format;
    value = result;
    return 0;
}
