// task_count: its files and errors, run as a user runs it, and its sort and
// count against the plain exchange sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tasks.h"
#include "work_dir.h"

namespace {

struct Case {
    const char* what;
    std::string input;
    int status;
    std::optional<std::string> answer;  // nullopt: no answer file at all
    std::string console;
};

void expect_run(const Case& c)
{
    Work_dir dir;
    dir.write("solving.in", c.input);
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(dir.read("solving.out"), c.answer) << c.what;
    EXPECT_EQ(run.console, c.console) << c.what;
    EXPECT_EQ(run.errors, "") << c.what;
}

const std::string bad_number = text_line("Runtime error 106: invalid numeric format");

// The console line of a failed open, read, write or close.
std::string system_error_line(const System_error& error)
{
    return text_line("Runtime error " + std::to_string(error.number) + ": " + error.text);
}

TEST(TaskCount, Answers)
{
    const std::vector<Case> cases = {
        {"tasks out of order are sorted first", "3 5\n7 1\n5 2\n6 0\n", 0, "3\r\n", ""},
        {"signed requirements and rewards", "2 -3\n-1 10\n-5 1\n", 0, "1\r\n", ""},
        {"a requirement equal to the level is taken", "1 4\n4 0\n", 0, "1\r\n", ""},
        {"all requirements above the level", "2 0\n1 5\n2 5\n", 0, "0\r\n", ""},
        {"a negative reward stops a later task", "3 10\n1 -9\n5 100\n2 0\n", 0, "1\r\n", ""},
        {"the count stops for good at the first task it cannot take", "3 1\n1 0\n3 9\n2 9\n", 0, "1\r\n", ""},
        {"equal requirements keep their file order", "3 0\n0 -1\n0 1\n0 5\n", 0, "1\r\n", ""},
        {"no tasks", "0 5\n", 0, "0\r\n", ""},
        {"a negative count reads no task", "-3 5\n1 1\n", 0, "0\r\n", ""},
        {"an empty file", "", 0, "0\r\n", ""},
        {"input that ends early reads as zeros", "3 10\n1 1", 0, "3\r\n", ""},
        {"CRLF, tabs and a plus sign", "2\r\n+5\t\r\n5 1\r\n6 0\r\n", 0, "2\r\n", ""},
        {"the level wraps past the largest value", "2 9223372036854775807\n0 1\n0 0\n", 0, "1\r\n", ""},
        {"the level wraps past the smallest value",
         "2 -9223372036854775808\n-9223372036854775808 -1\n9223372036854775807 0\n", 0, "2\r\n", ""},
        {"values after the last task are ignored", "1 1\n1 1\n junk", 0, "1\r\n", ""},
        {"a bad count", "x 5\n", 106, "", bad_number},
        {"a bad level", "1 5z\n1 1\n", 106, "", bad_number},
        {"a bad value in the middle", "3 5\n1 1\n2 1-1\n3 3\n", 106, "", bad_number},
        {"a sign alone", "1 5 - 1", 106, "", bad_number},
        {"a sign at the end of the file", "1 5 -", 106, "", bad_number},
        {"a count beyond 32 bits", "2147483648 5", 106, "", bad_number},
        {"a level beyond 64 bits", "1 9223372036854775808 1 1", 106, "", bad_number},
        {"a requirement beyond 64 bits", "1 0 -9223372036854775809 1", 106, "", bad_number},
        {"more tasks than it holds", "100001 5\n", 201, "", text_line("Runtime error 201: more tasks than the 100000 it holds")},
    };
    for (const Case& c : cases)
        expect_run(c);
}

TEST(TaskCount, MissingInputFile)
{
    Work_dir dir;
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.missing_file.number);
    EXPECT_EQ(run.console, system_error_line(platform.missing_file));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "solving.out"));
}

TEST(TaskCount, AnswerThatCannotBeWritten)
{
    Work_dir full("solving.out");
    full.write("solving.in", "1 1 1 1");
    Run_result run = full.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.disk_full.number);
    EXPECT_EQ(run.console, system_error_line(platform.disk_full));

    Work_dir folder;
    folder.write("solving.in", "1 1 1 1");
    std::filesystem::create_directory(folder.path() / "solving.out");
    run = folder.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_output.number);
    EXPECT_EQ(run.console, system_error_line(platform.folder_as_output));
}

TEST(TaskCount, InputThatCannotBeRead)
{
    Work_dir dir;
    std::filesystem::create_directory(dir.path() / "solving.in");
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_input.number);
    EXPECT_EQ(run.console, system_error_line(platform.folder_as_input));
    // Where the folder fails at its opening, the answer file is never made.
    EXPECT_EQ(dir.read("solving.out"), platform.folder_opens ? std::optional<std::string>("") : std::nullopt);
}

// The input is read in blocks of 64 KiB: a value cut by a block boundary, at
// any point, reads as if it were whole.
TEST(TaskCount, ValuesAcrossBlockBoundaries)
{
    for (int before = 0; before <= 5; ++before) {
        const std::string head = "1 0\n";
        const std::string padding(65536 - before - head.size(), ' ');
        expect_run({"-12345 across the boundary", head + padding + "-12345 7\n", 0, "1\r\n", ""});
        expect_run({"12x45 across the boundary", head + padding + "12x45 7\n", 106, "", bad_number});
        expect_run({"+0012 across the boundary", head + padding + "+0012 7\n", 0, "0\r\n", ""});
    }
}

TEST(TaskCount, LargestInput)
{
    std::string input = "100000 0\n";
    for (int i = 100000; i >= 1; --i)
        input += std::to_string(i - 1) + " 1\n";
    expect_run({"100000 tasks in falling order", input, 0, "100000\r\n", ""});
}

// The exchange sort of neighbours, pass after pass, as the count expects.
void exchange_sort(std::vector<Entry>& e)
{
    const std::size_t n = e.size();
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t b = 0; b + pass < n; ++b)
            if (e[b + 1].requirement < e[b].requirement)
                std::swap(e[b], e[b + 1]);
}

std::int32_t plain_count(std::int64_t level, const std::vector<Entry>& e)
{
    std::int32_t solved = 0;
    for (const Entry& task : e) {
        if (task.requirement > level)
            break;
        ++solved;
        level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(task.reward));
    }
    return solved;
}

TEST(TaskCount, SortAndCountAgreeWithExchangeSort)
{
    std::mt19937_64 rng(5);
    const std::int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX - 1, INT64_MAX};
    auto value = [&](int kind) -> std::int64_t {
        switch (kind) {
        case 0: return extremes[rng() % 7];
        case 1: return static_cast<std::int64_t>(rng() % 7) - 3;
        default: return static_cast<std::int64_t>(rng());
        }
    };
    for (int round = 0; round < 3000; ++round) {
        const int count = static_cast<int>(rng() % (round < 2900 ? 40 : 3000));
        const int kind = static_cast<int>(rng() % 3);
        std::vector<Entry> tasks(count);
        for (int i = 0; i < count; ++i) {
            tasks[i] = {value(kind), value(static_cast<int>(rng() % 3))};
            entries[i + 1] = tasks[i];
        }
        const std::int64_t level = value(kind);
        exchange_sort(tasks);
        sort_entries(count);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(entries[i + 1].requirement == tasks[i].requirement && entries[i + 1].reward == tasks[i].reward)
                << "round " << round << " position " << i;
        ASSERT_EQ(count_solved(level, count), plain_count(level, tasks)) << "round " << round;
    }
}

}  // namespace
