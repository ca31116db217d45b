// task_count: how many tasks can be taken in order of requirement.
//
// Reads "solving.in" (N, the starting level, then N requirement/reward pairs)
// and writes the count followed by CR LF to "solving.out". The first I/O
// failure ends the run: one line on standard output names the error number,
// which becomes the exit status.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "read_number.h"
#include "tasks.h"

static constexpr int range_check_error = 201;

static std::int32_t N;
static std::int64_t level;
static std::int32_t solved;

[[noreturn]] static void run_time_error(int number)
{
    const char* what = number == invalid_numeric_format ? "invalid numeric format"
                       : number == range_check_error    ? "more tasks than the 100000 it holds"
                                                        : std::strerror(number);
    std::printf("Runtime error %d: %s\n", number, what);
    std::exit(number);
}

static void check(int error)
{
    if (error != 0)
        run_time_error(error);
}

static void check_io(bool ok)
{
    if (!ok)
        run_time_error(errno);
}

static bool write_all(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, text, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put == 0)
            errno = EIO;
        if (put <= 0)
            return false;
        text += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

static void read_tasks()
{
    std::int64_t count = 0;
    check(read_number(count, INT32_MIN, INT32_MAX));
    N = static_cast<std::int32_t>(count);
    check(read_number(level, INT64_MIN, INT64_MAX));
    if (N > max_tasks)
        run_time_error(range_check_error);
    prepare_entries(N);
    for (std::int32_t i = 1; i <= N; ++i) {
        check(read_number(entries[i].requirement, INT64_MIN, INT64_MAX));
        check(read_number(entries[i].reward, INT64_MIN, INT64_MAX));
    }
}

int main()
{
    const int in = open("solving.in", O_RDONLY | O_CLOEXEC);
    check_io(in >= 0);
    const int out = open("solving.out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    check_io(out >= 0);
    start_reading(in);

    read_tasks();
    sort_entries(N);
    solved = count_solved(level, N);

    char line[16];
    const int size = std::snprintf(line, sizeof line, "%d\r\n", solved);
    check_io(write_all(out, line, static_cast<std::size_t>(size)));
    check_io(close(in) == 0);
    check_io(close(out) == 0);
    return EXIT_SUCCESS;
}
