// task_count's file contract, run as a user runs it: its answers, its
// reports and exit statuses, and its files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/count_edges.h"
#include "platform.h"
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
    const Answered_run run = run_on_input(TASK_COUNT, "solving.in", c.input, "solving.out");
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.answer, c.answer) << c.what;
    EXPECT_EQ(run.console, c.console) << c.what;
    EXPECT_EQ(run.errors, "") << c.what;
}

// The console line for a bad value: the value as read, and which it was.
std::string bad_number(const std::string& shown, const std::string& place, int bits = 0)
{
    const std::string why = bits == 0 ? " is not a number (" : " does not fit " + std::to_string(bits) + " bits (";
    return text_line("Runtime error 106: invalid numeric format: " + shown + why + place + " in solving.in)");
}

// The console line of a failed open, read, write or close, with the
// system's description of the error as task_count gets it.
std::string system_error_line(int error, const std::string& action, const std::string& file)
{
    char reason[200];
    describe_error(error, reason, sizeof reason);
    return text_line("Runtime error " + std::to_string(error) + ": cannot " + action + " " + file + ": " + reason);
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

// The count's test for a band taken whole, at each of its edges and one
// past it: the answer is the literal count's on both sides.
TEST(TaskCount, BandTakenWholeAtItsEdges)
{
    std::size_t ran = 0;
    for (const count_edges::Edge& edge : count_edges::edges) {
        expect_run({edge.what, count_edges::text_of(edge), 0, std::to_string(edge.answer) + "\r\n", ""});
        ++ran;
    }
    EXPECT_EQ(ran, 11u);
}

// The largest part the count sorts as copies, merged in the room it lends.
TEST(TaskCount, LargestCopiedPart)
{
    const count_edges::Edge part = count_edges::largest_copied_part();
    expect_run({part.what, count_edges::text_of(part), 0, "2201\r\n", ""});
}

TEST(TaskCount, MissingInputFile)
{
    Work_dir dir;
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.missing_file);
    EXPECT_EQ(run.console, system_error_line(platform.missing_file, "open", "solving.in"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "solving.out"));
}

TEST(TaskCount, AnswerThatCannotBeWritten)
{
    Work_dir folder;
    folder.write("solving.in", "1 1 1 1");
    std::filesystem::create_directory(folder.path() / "solving.out");
    Run_result run = folder.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_output);
    EXPECT_EQ(run.console, system_error_line(platform.folder_as_output, "create", "solving.out"));

    if (!full_device_available())
        GTEST_SKIP() << "no always-full device here";
    Work_dir full("solving.out");
    full.write("solving.in", "1 1 1 1");
    run = full.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.disk_full);
    EXPECT_EQ(run.console, system_error_line(platform.disk_full, "write", "solving.out"));
}

TEST(TaskCount, InputThatCannotBeRead)
{
    Work_dir dir;
    std::filesystem::create_directory(dir.path() / "solving.in");
    const Run_result run = dir.run(TASK_COUNT);
    EXPECT_EQ(run.status, platform.folder_as_input);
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

// The failure tests, through the test build of task_count (platform_faults.cpp).

// The test build's error for the first failing call, where none is set.
constexpr int injected_error = 5;
// Its error for every failing call after the first, set by the tests: a
// report that names a later failure instead of the first shows.
constexpr int later_error = 28;

// The most failures put into one run: the first, and one for each step of
// emptying the answer file; tests/every_call_failing.py's MOST_FAILURES is the
// same, under strace.
constexpr std::size_t most_failures = 3;

// A failure's line once nothing could empty the answer file.
std::string may_hold_line(const std::string& line)
{
    return text_line(line.substr(0, line.size() - text_line("").size()) + "; solving.out may hold part of an answer");
}

// The file the n-th call of a run (from 1), as the test build names its
// calls, acts on: the input's close comes before the answer file's, so only
// the second close is on the answer file.
bool on_answer_file(const std::vector<std::string>& calls, std::size_t n)
{
    const std::string& call = calls.at(n - 1);
    return call == "create" || call == "write" || call == "truncate" ||
           (call == "close" && std::count(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(n), "close") == 2);
}

// The test build of task_count makes its n-th file call fail, for every n up
// to the number of calls a run makes, on inputs whose last value ends inside
// a block, across a block's end, and exactly at a block's end (where only
// the read after it tells the value has ended). Each failure is reported in
// the program's own words with its error number as exit status, and the run
// leaves no answer file, or an empty one: never an answer from part of its
// input, nor one it could not finish writing or closing. Then each call and
// every later one fail, as on a disk that has failed for good: nothing can
// empty the answer file then, and the report says it may hold part of an
// answer, which it does at most, and names the first failure, not a later one.
TEST(TaskCount, EveryFileCallFailingInTurn)
{
    set_environment("PLATFORM_LATER_ERROR", std::to_string(later_error).c_str());
    const std::string head = "1 0\n";
    const std::string to_block_end(65536 - head.size() - 5, ' ');
    struct Input {
        const char* what;
        std::string text;
        std::string answer;
        std::vector<std::string> calls;  // the file calls of a run that fails none
    };
    const std::vector<Input> inputs = {
        {"ends inside the block",
         "3 5\n7 1\n5 2\n6 0\n",
         "3\r\n",
         {"open", "create", "read", "write", "close", "close"}},
        {"a value across the block's end",
         head + to_block_end + "-12345 7\n",
         "1\r\n",
         {"open", "create", "read", "read", "write", "close", "close"}},
        {"the last value ends at the block's end",
         head + to_block_end + "7 123",
         "0\r\n",
         {"open", "create", "read", "read", "write", "close", "close"}},
    };
    std::size_t failed_calls = 0, lasting_calls = 0, expected_calls = 0;
    for (const Input& input : inputs) {
        std::string trace;
        for (const std::string& call : input.calls)
            trace += text_line(call);
        set_environment("PLATFORM_FAIL_CALL", "0");
        const Answered_run clean = run_on_input(TASK_COUNT_FAULTS, "solving.in", input.text, "solving.out");
        ASSERT_EQ(clean.status, 0) << input.what;
        ASSERT_EQ(clean.answer, input.answer) << input.what;
        ASSERT_EQ(clean.errors, trace) << input.what;
        expected_calls += input.calls.size();

        for (std::size_t n = 1; n <= input.calls.size(); ++n) {
            const std::string& call = input.calls[n - 1];
            set_environment("PLATFORM_FAIL_CALL", std::to_string(n).c_str());
            const Answered_run run = run_on_input(TASK_COUNT_FAULTS, "solving.in", input.text, "solving.out");
            const std::string line =
                system_error_line(injected_error, call, on_answer_file(input.calls, n) ? "solving.out" : "solving.in");
            const std::optional<std::string> answer =
                call == "open" || call == "create" ? std::nullopt : std::optional<std::string>("");
            ASSERT_EQ(run.status, injected_error) << input.what << ", call " << n << " (" << call << ") failing";
            ASSERT_EQ(run.console, line) << input.what << ", call " << n << " (" << call << ") failing";
            ASSERT_EQ(run.answer, answer) << input.what << ", call " << n << " (" << call << ") failing";
            ++failed_calls;

            set_environment("PLATFORM_FAIL_CALL", (std::to_string(n) + "+").c_str());
            const Answered_run lasting = run_on_input(TASK_COUNT_FAULTS, "solving.in", input.text, "solving.out");
            const bool answer_created = answer.has_value();
            ASSERT_EQ(lasting.status, injected_error) << input.what << ", call " << n << " (" << call << ") on failing";
            ASSERT_EQ(lasting.console, answer_created ? may_hold_line(line) : line)
                << input.what << ", call " << n << " (" << call << ") on failing";
            ASSERT_EQ(lasting.answer.has_value(), answer_created)
                << input.what << ", call " << n << " (" << call << ") on failing";
            ASSERT_TRUE(!answer_created || input.answer.starts_with(*lasting.answer))
                << input.what << ", call " << n << " (" << call << ") on failing: " << *lasting.answer;
            ++lasting_calls;
        }
    }
    set_environment("PLATFORM_FAIL_CALL", "0");
    set_environment("PLATFORM_LATER_ERROR", "0");
    EXPECT_EQ(failed_calls, expected_calls);
    EXPECT_EQ(lasting_calls, expected_calls);
    EXPECT_EQ(expected_calls, 6u + 7u + 7u);
}

// A failure during the recovery from another, through the test build:
// the file calls a run makes after its first failure once its answer file
// exists (the truncation of that file, its close, and, where the truncation
// fails, its creation anew and that close) fail in turn, once and from then
// on, the first failure still in place, up to three failures in one run. The
// truncation comes first where the file is still open, its creation anew only
// where the truncation failed or the file's close was what failed. Where a
// step emptied the file, it is empty (a failed write of the test build leaves
// half the answer in it) and the report says what failed and no more; where
// every step failed, the report says the file may hold part of an answer,
// which it does at most.
// Every report names the first failure, with its error, not a later one.

struct Failing_run {
    std::vector<int> failing;  // the calls that fail, by number from 1
    bool lasting;              // the last of them and every later one
};

std::string fail_calls_setting(const Failing_run& r)
{
    std::string setting;
    for (int n : r.failing) {
        if (!setting.empty())
            setting += ',';
        setting += std::to_string(n);
    }
    if (r.lasting)
        setting += '+';
    return setting;
}

// The calls a run made, as the test build names them on standard error.
std::vector<std::string> calls_made(const std::string& errors)
{
    std::vector<std::string> calls;
    std::size_t start = 0;
    for (std::size_t end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1)
        calls.push_back(errors.substr(start, end - start - (end > start && errors[end - 1] == '\r')));
    return calls;
}

// Empty when the run recovered as it should; otherwise why not.
std::string judge_recovery(const Failing_run& r, const std::vector<std::string>& calls, const Answered_run& run,
                           const std::string& clean_answer)
{
    const auto failed = [&](int n) {
        return std::find(r.failing.begin(), r.failing.end(), n) != r.failing.end() ||
               (r.lasting && n > r.failing.back());
    };
    const int first = r.failing.front();
    const std::string& first_call = calls.at(static_cast<std::size_t>(first - 1));
    const bool on_answer = on_answer_file(calls, static_cast<std::size_t>(first));
    const bool answer_closed = first_call == "close" && on_answer;
    std::vector<std::string> steps;
    bool emptied = false, truncate_failed = false;
    for (int n = first + 1; n <= static_cast<int>(calls.size()); ++n) {
        const std::string& call = calls[static_cast<std::size_t>(n - 1)];
        if (call != "truncate" && call != "create")
            continue;
        steps.push_back(call);
        emptied = emptied || !failed(n);
        truncate_failed = truncate_failed || (call == "truncate" && failed(n));
    }
    std::vector<std::string> due;
    if (!answer_closed)
        due.push_back("truncate");
    if (answer_closed || truncate_failed)
        due.push_back("create");
    if (steps != due)
        return "its steps towards emptying solving.out were not the ones due";
    std::string line = system_error_line(injected_error, first_call, on_answer ? "solving.out" : "solving.in");
    if (!emptied)
        line = may_hold_line(line);
    if (run.console != line)
        return "its report is " + run.console + ", where " + line + " was due";
    if (emptied ? run.answer != std::optional<std::string>("")
                : !run.answer.has_value() || !clean_answer.starts_with(*run.answer))
        return "solving.out holds " + run.answer.value_or("(no file)");
    return "";
}

TEST(TaskCount, FailureDuringRecovery)
{
    const std::string input = "3 5\n7 1\n5 2\n6 0\n", clean_answer = "3\r\n";
    set_environment("PLATFORM_LATER_ERROR", std::to_string(later_error).c_str());
    const auto run_failing = [&](const Failing_run& r) {
        set_environment("PLATFORM_FAIL_CALL", fail_calls_setting(r).c_str());
        return run_on_input(TASK_COUNT_FAULTS, "solving.in", input, "solving.out");
    };
    const std::vector<std::string> clean_calls = calls_made(run_failing({{0}, false}).errors);
    ASSERT_EQ(clean_calls, (std::vector<std::string>{"open", "create", "read", "write", "close", "close"}));
    std::size_t runs = 0;
    std::vector<std::string> steps_failed;
    // Each run failing once at each of its failures, with the calls it made:
    // first each call after the answer file's creation.
    std::vector<std::pair<Failing_run, std::vector<std::string>>> to_explore;
    const int after_creation =
        static_cast<int>(std::find(clean_calls.begin(), clean_calls.end(), "create") - clean_calls.begin()) + 2;
    for (int first = after_creation; first <= static_cast<int>(clean_calls.size()); ++first) {
        const Answered_run run = run_failing({{first}, false});
        to_explore.push_back({{{first}, false}, calls_made(run.errors)});
    }
    while (!to_explore.empty()) {
        const auto [before, calls] = to_explore.back();
        to_explore.pop_back();
        const int after = before.failing.back();
        for (int n = after + 1; n <= static_cast<int>(calls.size()); ++n)
            for (bool lasting : {false, true}) {
                Failing_run r = before;
                r.failing.push_back(n);
                r.lasting = lasting;
                const Answered_run run = run_failing(r);
                const std::vector<std::string> run_calls = calls_made(run.errors);
                std::string shown = "failing calls " + fail_calls_setting(r) + " of";
                for (const std::string& call : run_calls)
                    shown += " " + call;
                ASSERT_EQ(run.status, injected_error) << shown;
                ASSERT_EQ(judge_recovery(r, run_calls, run, clean_answer), "") << shown;
                ++runs;
                const std::string& step = calls[static_cast<std::size_t>(n - 1)];
                if (step == "truncate" || step == "create")
                    steps_failed.push_back(step);
                if (!lasting && r.failing.size() < most_failures)
                    to_explore.push_back({r, run_calls});
            }
    }
    set_environment("PLATFORM_FAIL_CALL", "0");
    set_environment("PLATFORM_LATER_ERROR", "0");
    // Counted by hand from the clean calls above: a failed read, write or
    // input close is followed by the truncate and the answer's close (2 calls,
    // once and from then on: 4 runs), and a failed truncate there by the
    // answer's close, its creation anew and that close (6 runs): 10 each; a
    // failed answer close by the creation anew and its close (4 runs), where
    // a failure of either leaves no later call. 3 x 10 + 4.
    EXPECT_EQ(runs, 34u);
    // The recovery's two steps were each made to fail.
    for (const char* step : {"truncate", "create"})
        EXPECT_NE(std::find(steps_failed.begin(), steps_failed.end(), step), steps_failed.end()) << step;
}

TEST(TaskCount, LargestInput)
{
    std::string input = "100000 0\n";
    for (int i = 100000; i >= 1; --i)
        input += std::to_string(i - 1) + " 1\n";
    expect_run({"100000 tasks in falling order", input, 0, "100000\r\n", ""});
}

}  // namespace
