// task_count's reader on any bytes, read through a real file descriptor: it
// must never read out of bounds, and it must agree with a plain token parser.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "plain_number.h"
#include "read_number.h"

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
        const int expected_error = plain::next_number(text, pos, expected);
        if (error != expected_error || (error == 0 && got != expected))
            std::abort();
        if (error != 0)
            break;
    }
    return 0;
}
