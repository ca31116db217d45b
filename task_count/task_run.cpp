// One run from the reader to the answer line or the report. Cost: the
// reading and the count. Checked against whole plain runs
// (tests/plain/task_runs.h) by tests/whole_run_test.cpp and the fuzz target
// tests/fuzz/fuzz_whole_run.cpp.

#include "task_run.h"

#include <algorithm>
#include <cstdio>

#include "platform.h"
#include "read_number.h"
#include "tasks.h"

// The report of the failure that ended the run; its status is 0 until one does.
static Task_answer failure;

Task_answer system_failure(int error, const char* action, const char* file)
{
    Task_answer report{error, {}};
    char reason[200];
    describe_error(error, reason, sizeof reason);
    std::snprintf(report.text, sizeof report.text, "Runtime error %d: cannot %s %s: %s", error, action, file, reason);
    return report;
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

// Puts the report of a value that could not be read in failure; returns
// false. `role` names the value, with the task's number when task is not 0.
static bool report_unread(int error, int bits, const char* role, std::int32_t task)
{
    if (input_error() != 0) {
        failure = system_failure(input_error(), "read", task_input_file);
        return false;
    }
    char place[64];
    if (task != 0)
        std::snprintf(place, sizeof place, "%s of task %d", role, task);
    else
        std::snprintf(place, sizeof place, "%s", role);
    const Token_text token = bad_token();
    char quoted[4 * shown_token_bytes + 8];
    quote_token(token, quoted, sizeof quoted);
    failure.status = error;
    if (token.integer)
        std::snprintf(failure.text, sizeof failure.text,
                      "Runtime error %d: invalid numeric format: %s does not fit %d bits (%s in %s)", error, quoted,
                      bits, place, task_input_file);
    else
        std::snprintf(failure.text, sizeof failure.text,
                      "Runtime error %d: invalid numeric format: %s is not a number (%s in %s)", error, quoted, place,
                      task_input_file);
    return false;
}

// Reads one value into value; false, with the report in failure, when it
// cannot. Inline, so that the compiler may drop the range test where min and
// max are a 64-bit value's own.
static inline bool read_checked(std::int64_t& value, std::int64_t min, std::int64_t max, int bits, const char* role,
                                std::int32_t task)
{
    const int error = read_number(value, min, max);
    if (error == 0) [[likely]]
        return true;
    return report_unread(error, bits, role, task);
}

// Reads the task count into N, the starting level into level and the tasks
// into entries, and finds their keys' range on the way.
static bool read_tasks(std::int32_t& N, std::int64_t& level, Key_range& keys)
{
    std::int64_t count = 0;
    if (!read_checked(count, INT32_MIN, INT32_MAX, 32, "task count", 0))
        return false;
    N = static_cast<std::int32_t>(count);
    if (!read_checked(level, INT64_MIN, INT64_MAX, 64, "starting level", 0))
        return false;
    if (N > max_tasks) {
        failure.status = range_check_error;
        std::snprintf(failure.text, sizeof failure.text,
                      "Runtime error %d: range check error: %d tasks, more than the %d it holds (task count in %s)",
                      range_check_error, N, max_tasks, task_input_file);
        return false;
    }
    // Pairs are read many at a time; the one where that stops (at a block's
    // end, or a value not plain) value by value, with the report if it is
    // bad. The count needs the requirements' range and whether they stand in
    // order: found here, after each batch while it is in the cache, rather
    // than by a pass of its own over all the tasks.
    for (std::int32_t i = 1; i <= N; ++i) {
        const auto fast = static_cast<std::int32_t>(read_pairs(entries + i, static_cast<std::size_t>(N - i) + 1));
        for (const std::int32_t end = i + fast; i < end; ++i)
            keys.add(sort_key(entries[i]));
        if (i > N)
            break;
        if (!read_checked(entries[i].requirement, INT64_MIN, INT64_MAX, 64, "requirement", i) ||
            !read_checked(entries[i].reward, INT64_MIN, INT64_MAX, 64, "reward", i))
            return false;
        keys.add(sort_key(entries[i]));
    }
    return true;
}

Task_answer solve_tasks()
{
    std::int32_t N = 0;
    std::int64_t level = 0;
    Key_range keys;
    if (!read_tasks(N, level, keys))
        return failure;
    const std::int32_t solved = count_taken_in_order(level, N, keys);
    // The answer's line end is CR LF on every platform: the file is written as bytes.
    Task_answer answer{0, {}};
    std::snprintf(answer.text, sizeof answer.text, "%d\r\n", solved);
    return answer;
}
