// task_count: how many tasks can be taken in order of requirement.
//
// Reads "solving.in" (N, the starting level, then N requirement/reward pairs)
// and writes the count followed by CR LF to "solving.out". The first I/O
// failure ends the run: one line on standard output names the error number,
// which becomes the exit status, and says what failed and where.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "read_number.h"
#include "system_files.h"
#include "tasks.h"

static constexpr int range_check_error = 201;
static constexpr char input_file[] = "solving.in";
static constexpr char output_file[] = "solving.out";

static std::int32_t N;
static std::int64_t level;
static std::int32_t solved;

[[noreturn]] static void run_time_error(int number, const char* what)
{
    std::printf("Runtime error %d: %s\n", number, what);
    std::exit(number);
}

// A failed open, read, write or close: what was done to which file, and the
// system's reason.
static void check_system(int error, const char* action, const char* file)
{
    if (error == 0)
        return;
    char reason[200];
    describe_error(error, reason, sizeof reason);
    char what[300];
    std::snprintf(what, sizeof what, "cannot %s %s: %s", action, file, reason);
    run_time_error(error, what);
}

// The token shown between quotes: bytes a console cannot show are escaped,
// and a long one is cut.
static void quote_token(const Token_text& token, char* text, std::size_t size)
{
    std::size_t used = 0;
    const auto put = [&](const char* piece) {
        const int wrote = std::snprintf(text + used, size - used, "%s", piece);
        used = std::min(size - 1, used + static_cast<std::size_t>(wrote));
    };
    put("\"");
    for (std::size_t i = 0; i < std::min(token.size, sizeof token.bytes); ++i) {
        const auto c = static_cast<unsigned char>(token.bytes[i]);
        char piece[8] = {static_cast<char>(c), '\0'};
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\')
            std::snprintf(piece, sizeof piece, "\\x%02x", c);
        put(piece);
    }
    put(token.size > sizeof token.bytes ? "\"..." : "\"");
}

// Reads one value into value, or ends the run saying which value was bad:
// `role` names it, with the task's number when task is not 0.
static void read_value(std::int64_t& value, std::int64_t min, std::int64_t max, int bits, const char* role,
                       std::int32_t task)
{
    const int error = read_number(value, min, max);
    if (error == 0)
        return;
    check_system(input_error(), "read", input_file);

    char place[64];
    if (task != 0)
        std::snprintf(place, sizeof place, "%s of task %d", role, task);
    else
        std::snprintf(place, sizeof place, "%s", role);
    const Token_text token = bad_token();
    char quoted[4 * shown_token_bytes + 8];
    quote_token(token, quoted, sizeof quoted);
    char what[400];
    if (token.integer)
        std::snprintf(what, sizeof what, "invalid numeric format: %s does not fit %d bits (%s in %s)", quoted, bits,
                      place, input_file);
    else
        std::snprintf(what, sizeof what, "invalid numeric format: %s is not a number (%s in %s)", quoted, place,
                      input_file);
    run_time_error(error, what);
}

static void read_tasks()
{
    std::int64_t count = 0;
    read_value(count, INT32_MIN, INT32_MAX, 32, "task count", 0);
    N = static_cast<std::int32_t>(count);
    read_value(level, INT64_MIN, INT64_MAX, 64, "starting level", 0);
    if (N > max_tasks) {
        char what[200];
        std::snprintf(what, sizeof what, "range check error: %d tasks, more than the %d it holds (task count in %s)", N,
                      max_tasks, input_file);
        run_time_error(range_check_error, what);
    }
    for (std::int32_t i = 1; i <= N; ++i) {
        read_value(entries[i].requirement, INT64_MIN, INT64_MAX, 64, "requirement", i);
        read_value(entries[i].reward, INT64_MIN, INT64_MAX, 64, "reward", i);
    }
}

int main()
{
    System_file in = 0, out = 0;
    check_system(open_input(input_file, in), "open", input_file);
    check_system(create_output(output_file, out), "create", output_file);
    start_reading(in);

    read_tasks();
    sort_entries(N);
    solved = count_solved(level, N);

    // The answer's line end is CR LF on every platform: the file is written as bytes.
    char line[16];
    const int size = std::snprintf(line, sizeof line, "%d\r\n", solved);
    check_system(write_all(out, line, static_cast<std::size_t>(size)), "write", output_file);
    check_system(close_file(in), "close", input_file);
    check_system(close_file(out), "close", output_file);
    return EXIT_SUCCESS;
}
