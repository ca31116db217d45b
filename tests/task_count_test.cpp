// task_count: its files and errors, run as a user runs it, and its sort and
// count against the plain exchange sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <fstream>
#include <functional>
#include <random>

#include "plain_number.h"
#include "plain_runs.h"
#include "read_number.h"
#include "system_files.h"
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

// The console line for a bad value: the value as read, and which it was.
std::string bad_number(const std::string& shown, const std::string& place, int bits = 0)
{
    const std::string why = bits == 0 ? " is not a number (" : " does not fit " + std::to_string(bits) + " bits (";
    return text_line("Runtime error 106: invalid numeric format: " + shown + why + place + " in solving.in)");
}

// The console line of a failed open, read, write or close.
std::string system_error_line(const System_error& error, const std::string& action, const std::string& file)
{
    return text_line("Runtime error " + std::to_string(error.number) + ": cannot " + action + " " + file + ": " +
                     error.text);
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
        {"a bad count", "x 5\n", 106, "", bad_number("\"x\"", "task count")},
        {"a bad level", "1 5z\n1 1\n", 106, "", bad_number("\"5z\"", "starting level")},
        {"a bad value in the middle", "3 5\n1 1\n2 1-1\n3 3\n", 106, "", bad_number("\"1-1\"", "reward of task 2")},
        {"a sign alone", "1 5 - 1", 106, "", bad_number("\"-\"", "requirement of task 1")},
        {"a sign at the end of the file", "1 5 -", 106, "", bad_number("\"-\"", "requirement of task 1")},
        {"a count beyond 32 bits", "2147483648 5", 106, "", bad_number("\"2147483648\"", "task count", 32)},
        {"a level beyond 64 bits", "1 9223372036854775808 1 1", 106, "",
         bad_number("\"9223372036854775808\"", "starting level", 64)},
        {"a requirement beyond 64 bits", "1 0 -9223372036854775809 1", 106, "",
         bad_number("\"-9223372036854775809\"", "requirement of task 1", 64)},
        {"a value that cannot be shown is escaped", "2 5 1 1 2 \x01\xff\"a\\", 106, "",
         bad_number("\"\\x01\\xff\\x22a\\x5c\"", "reward of task 2")},
        {"a long value is cut", "1 1 1 " + std::string(60, '7'), 106, "",
         bad_number(std::string("\"") + std::string(40, '7') + "\"...", "reward of task 1", 64)},
        {"more tasks than it holds", "100001 5\n", 201, "",
         text_line("Runtime error 201: range check error: 100001 tasks, more than the 100000 it holds (task count in "
                   "solving.in)")},
    };
    for (const Case& c : cases)
        expect_run(c);
}

TEST(TaskCount, MissingInputFile)
{
    Work_dir dir;
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.missing_file.number);
    EXPECT_EQ(run.console, system_error_line(platform.missing_file, "open", "solving.in"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "solving.out"));
}

TEST(TaskCount, AnswerThatCannotBeWritten)
{
    Work_dir folder;
    folder.write("solving.in", "1 1 1 1");
    std::filesystem::create_directory(folder.path() / "solving.out");
    Run_result run = folder.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_output.number);
    EXPECT_EQ(run.console, system_error_line(platform.folder_as_output, "create", "solving.out"));

    if (!full_device_available())
        GTEST_SKIP() << "no always-full device here";
    Work_dir full("solving.out");
    full.write("solving.in", "1 1 1 1");
    run = full.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.disk_full.number);
    EXPECT_EQ(run.console, system_error_line(platform.disk_full, "write", "solving.out"));
}

TEST(TaskCount, InputThatCannotBeRead)
{
    Work_dir dir;
    std::filesystem::create_directory(dir.path() / "solving.in");
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_input.number);
    EXPECT_EQ(run.console,
              system_error_line(platform.folder_as_input, platform.folder_opens ? "read" : "open", "solving.in"));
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
        expect_run({"12x45 across the boundary", head + padding + "12x45 7\n", 106, "",
                    bad_number("\"12x45\"", "requirement of task 1")});
        expect_run({"-x across the boundary", head + padding + "-x 7\n", 106, "",
                    bad_number("\"-x\"", "requirement of task 1")});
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

// The exchange sort's order; past a few thousand tasks a stable sort, which
// leaves the same order, stands in for it.
std::vector<Entry> sorted_like_exchange(std::vector<Entry> tasks)
{
    if (tasks.size() <= 3000)
        plain::exchange_sort(tasks);
    else
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const Entry& a, const Entry& b) { return a.requirement < b.requirement; });
    return tasks;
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
        ASSERT_EQ(count_in_order(level, count), plain::count_taken(level, sorted_like_exchange(tasks)))
            << "round " << round;
        std::copy(tasks.begin(), tasks.end(), entries + 1);
        plain::exchange_sort(tasks);
        sort_entries(count);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(entries[i + 1].requirement == tasks[i].requirement && entries[i + 1].reward == tasks[i].reward)
                << "round " << round << " position " << i;
        ASSERT_EQ(count_solved(level, count), plain::count_taken(level, tasks)) << "round " << round;
    }
}

// Sorts and counts one list of tasks both ways, and counts it in file order.
void expect_like_exchange_sort(std::vector<Entry> tasks, std::int64_t level, const std::string& what)
{
    const auto count = static_cast<std::int32_t>(tasks.size());
    std::copy(tasks.begin(), tasks.end(), entries + 1);
    ASSERT_EQ(count_in_order(level, count), plain::count_taken(level, sorted_like_exchange(tasks))) << what;
    std::copy(tasks.begin(), tasks.end(), entries + 1);
    plain::exchange_sort(tasks);
    sort_entries(count);
    for (std::int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(entries[i + 1].requirement == tasks[i].requirement && entries[i + 1].reward == tasks[i].reward)
            << what << ", position " << i;
    ASSERT_EQ(count_solved(level, count), plain::count_taken(level, tasks)) << what;
}

// Shapes the sort treats apart: keys in order or in falling order (with
// equal runs), all equal, a range narrow enough to fold the file place into
// the key and one just too wide for it, the whole 64-bit range, and many
// equal keys among few distinct ones. The rewards tell equal keys apart.
TEST(TaskCount, SortAgreesWithExchangeSortOnEveryShape)
{
    std::mt19937_64 rng(29);
    for (int count : {2, 25, 300, 2500}) {
        const int place_bits = std::bit_width(static_cast<unsigned>(count - 1));
        const std::uint64_t widest_folded = ~std::uint64_t{0} >> place_bits;  // spans 64 - place_bits bits
        // Spans exactly `span` above the least value: the first two tasks hold both ends.
        const auto spread = [&](int i, std::uint64_t span) {
            const std::uint64_t offset = i == 0 ? span : i == 1 ? 0 : rng() % span;
            return static_cast<std::int64_t>(offset ^ (std::uint64_t{1} << 63));
        };
        struct Shape {
            const char* name;
            std::function<std::int64_t(int)> requirement;
        };
        const std::vector<Shape> shapes = {
            {"in order", [&](int i) { return std::int64_t{i / 3}; }},
            {"falling", [&](int i) { return std::int64_t{-i / 3}; }},
            {"all equal", [&](int) { return std::int64_t{42}; }},
            {"few distinct", [&](int) { return static_cast<std::int64_t>(rng() % 5) - 2; }},
            {"twelve digits", [&](int) { return static_cast<std::int64_t>(rng() % 11000000000000) - 1000000000000; }},
            {"widest folded range", [&](int i) { return spread(i, widest_folded); }},
            {"one bit too wide to fold", [&](int i) { return spread(i, widest_folded + 1); }},
            {"whole range", [&](int) { return static_cast<std::int64_t>(rng()); }},
            {"whole range, few distinct",
             [&](int) { return static_cast<std::int64_t>(rng() % 3 * 0x7000000000000000); }},
        };
        for (const Shape& shape : shapes) {
            std::vector<Entry> tasks(count);
            for (int i = 0; i < count; ++i)
                tasks[i] = {shape.requirement(i), static_cast<std::int64_t>(rng() % 7) - 3};
            expect_like_exchange_sort(tasks, static_cast<std::int64_t>(rng()) >> (rng() % 64),
                                      std::string(shape.name) + ", " + std::to_string(count) + " tasks");
        }
    }
}

// The count in file order takes whole groups of tasks at once where their
// order cannot matter and sorts only the ones it must look into: levels that
// climb just ahead of the requirements (every group looked into), that stop
// part way, that clear every requirement but dip on negative rewards, that
// wrap past the greatest value, and sums of rewards past 64 bits.
TEST(TaskCount, CountInOrderAgreesWithExchangeSort)
{
    std::mt19937_64 rng(41);
    const auto any = [&]() { return static_cast<std::int64_t>(rng()); };
    const auto below = [&](std::int64_t n) { return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(n)); };
    struct Shape {
        const char* name;
        std::function<Entry(int, int)> task;  // task i of n
        std::function<std::int64_t(int)> level;
    };
    const std::vector<Shape> shapes = {
        {"climbing just ahead",
         [&](int i, int) {
             return Entry{10 * std::int64_t{i}, 10};
         },
         [&](int) { return std::int64_t{0}; }},
        {"climbing, a few short",
         [&](int i, int) {
             return Entry{10 * std::int64_t{i}, 10 - (below(50) == 0)};
         },
         [&](int) { return below(20); }},
        {"stops part way",
         [&](int, int n) {
             return Entry{below(1000 * n), below(900)};
         },
         [&](int) { return below(5000); }},
        {"clears all, dipping",
         [&](int, int n) {
             return Entry{below(100 * n), below(2000) - 1000};
         },
         [&](int n) { return 100 * std::int64_t{n} + below(100000); }},
        {"dips below",
         [&](int, int n) {
             return Entry{below(100 * n), below(2000) - 1000};
         },
         [&](int n) { return 100 * std::int64_t{n} + below(20000) - 10000; }},
        {"wraps past the top",
         [&](int, int) {
             return Entry{below(1000), INT64_MAX / 16 + below(1000)};
         },
         [&](int) { return INT64_MAX - below(INT64_MAX / 2); }},
        {"sums past 64 bits",
         [&](int, int) {
             return Entry{below(1000) - 500, any()};
         },
         [&](int) { return INT64_MAX - below(1000); }},
        {"whole range",
         [&](int, int) {
             return Entry{any(), any()};
         },
         [&](int) { return any(); }},
        {"twelve digits",
         [&](int, int) {
             return Entry{below(11000000000000) - 1000000000000, below(11000000000000) - 1000000000000};
         },
         [&](int) { return below(1000000000000); }},
        {"few distinct, level on one",
         [&](int, int) {
             return Entry{below(4) * 1000, below(3) - 1};
         },
         [&](int) { return below(4) * 1000; }},
    };
    for (int count : {1, 2, 63, 64, 65, 700, 3000, 20000, max_tasks})
        for (const Shape& shape : shapes)
            for (int round = 0; round < (count > 3000 ? 2 : 20); ++round) {
                std::vector<Entry> tasks(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                    tasks[static_cast<std::size_t>(i)] = shape.task(i, count);
                std::shuffle(tasks.begin(), tasks.end(), rng);
                const std::int64_t level = shape.level(count);
                std::copy(tasks.begin(), tasks.end(), entries + 1);
                ASSERT_EQ(count_in_order(level, count), plain::count_taken(level, sorted_like_exchange(tasks)))
                    << shape.name << ", " << count << " tasks, round " << round;
            }
}

// Reads text from a real file, value after value, with task_count's reader
// and with the plain parser, until the first error or the end of the text.
void expect_reader_like_plain(const std::string& text, const std::string& what)
{
    const std::string path = (std::filesystem::temp_directory_path() / "task-reader-test.in").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    System_file file = 0;
    ASSERT_EQ(open_input(path.c_str(), file), 0);
    start_reading(file);
    std::size_t pos = 0;
    for (int value = 0; pos < text.size(); ++value) {
        std::int64_t got = 0, expected = 0;
        const int error = read_number(got, INT64_MIN, INT64_MAX);
        const int expected_error = plain::next_number(text, pos, expected);
        ASSERT_EQ(error, expected_error) << what << ", value " << value;
        ASSERT_EQ(got, expected) << what << ", value " << value;
        if (error != 0)
            break;
    }
    EXPECT_EQ(close_file(file), 0);
    std::filesystem::remove(path);
}

// The reader on digit runs of every length, with signs, leading zeros and
// every kind of end, against the plain parser. Runs stand both far from the
// end of a 64 KiB block and close to it, where the reader takes its careful
// path.
TEST(TaskCount, ReaderAgreesWithPlainParser)
{
    std::string tokens;
    for (int digits = 1; digits <= 26; ++digits)
        for (const char* sign : {"", "-", "+"})
            for (int zeros : {0, 1, 3, 20})
                for (char end : {' ', '\n', '\t'}) {
                    std::string run;
                    for (int i = 0; i < digits; ++i)
                        run += static_cast<char>('1' + (i + digits) % 9);
                    tokens += sign + std::string(static_cast<std::size_t>(zeros), '0') + run + end;
                }
    const std::vector<std::string> bad = {"12x",
                                          "1-2",
                                          "-",
                                          "+",
                                          "--1",
                                          "+-1",
                                          "9223372036854775808",
                                          "-9223372036854775809",
                                          "00000000000000000000000099999999999999999999"};
    for (std::size_t padding :
         {std::size_t{0}, std::size_t{65536 - 40}, std::size_t{65536 - 17}, std::size_t{65536 - 3}}) {
        const std::string blank(padding, ' ');
        expect_reader_like_plain(blank + tokens, "padding " + std::to_string(padding));
        for (const std::string& token : bad) {
            expect_reader_like_plain(blank + token + " 5", token + " after padding " + std::to_string(padding));
            expect_reader_like_plain(blank + "7 " + token,
                                     token + " at the end after padding " + std::to_string(padding));
        }
    }
}

}  // namespace
