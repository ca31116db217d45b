// task_count's reader on any bytes, read through a real file descriptor: it
// must never read out of bounds, and it must agree with a plain token parser.

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <unistd.h>

#include "read_number.h"

namespace {

bool is_white(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The next token as a 64-bit value: 0 at the end, 106 for anything not a
// plain signed decimal integer that fits.
int plain_next(const std::string& text, std::size_t& pos, std::int64_t& value)
{
    while (pos < text.size() && is_white(text[pos]))
        ++pos;
    if (pos == text.size()) {
        value = 0;
        return 0;
    }
    std::size_t end = pos;
    while (end < text.size() && !is_white(text[end]))
        ++end;
    std::string token = text.substr(pos, end - pos);
    pos = end;
    if (token[0] == '+' && token.size() > 1 && token[1] != '-' && token[1] != '+')
        token.erase(0, 1);
    std::int64_t parsed = 0;
    auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (error != std::errc() || stop != token.data() + token.size())
        return invalid_numeric_format;
    value = parsed;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::FILE* const file = std::tmpfile();
    const int fd = file != nullptr ? fileno(file) : -1;
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size) ||
        lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    start_reading(fd);
    for (int i = 0; i < 64; ++i) {
        std::int64_t got = 0, expected = 0;
        const int error = read_number(got, INT64_MIN, INT64_MAX);
        const int expected_error = plain_next(text, pos, expected);
        if (error != expected_error || (error == 0 && got != expected))
            std::abort();
        if (error != 0)
            break;
    }
    return 0;
}
