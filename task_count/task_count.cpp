// task_count: how many tasks can be taken in order of requirement.
//
// Reads "solving.in" (N, the starting level, then N requirement/reward pairs)
// and writes the count followed by CR LF to "solving.out". The first I/O
// failure ends the run: one line on standard output names the error number,
// which becomes the exit status.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "read_number.h"
#include "system_files.h"
#include "tasks.h"

static constexpr int range_check_error = 201;

static std::int32_t N;
static std::int64_t level;
static std::int32_t solved;

[[noreturn]] static void run_time_error(int number)
{
    char what[256];
    if (number == invalid_numeric_format)
        std::snprintf(what, sizeof what, "invalid numeric format");
    else if (number == range_check_error)
        std::snprintf(what, sizeof what, "more tasks than the %d it holds", max_tasks);
    else
        describe_error(number, what, sizeof what);
    std::printf("Runtime error %d: %s\n", number, what);
    std::exit(number);
}

static void check(int error)
{
    if (error != 0)
        run_time_error(error);
}

static void read_tasks()
{
    std::int64_t count = 0;
    check(read_number(count, INT32_MIN, INT32_MAX));
    N = static_cast<std::int32_t>(count);
    check(read_number(level, INT64_MIN, INT64_MAX));
    if (N > max_tasks)
        run_time_error(range_check_error);
    for (std::int32_t i = 1; i <= N; ++i) {
        check(read_number(entries[i].requirement, INT64_MIN, INT64_MAX));
        check(read_number(entries[i].reward, INT64_MIN, INT64_MAX));
    }
}

int main()
{
    System_file in = 0, out = 0;
    check(open_input("solving.in", in));
    check(create_output("solving.out", out));
    start_reading(in);

    read_tasks();
    sort_entries(N);
    solved = count_solved(level, N);

    // The answer's line end is CR LF on every platform: the file is written as bytes.
    char line[16];
    const int size = std::snprintf(line, sizeof line, "%d\r\n", solved);
    check(write_all(out, line, static_cast<std::size_t>(size)));
    check(close_file(in));
    check(close_file(out));
    return EXIT_SUCCESS;
}
