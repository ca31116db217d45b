// task_count: how many tasks can be taken in order of requirement.
//
// Reads "solving.in" (N, the starting level, then N requirement/reward pairs)
// and writes the count followed by CR LF to "solving.out". The first failure
// ends the run: a failed open, read, write or close, a value that is no
// number or does not fit (error 106), or more tasks than it holds (error
// 201). One line on standard output names the error number, which becomes
// the exit status, and says what failed and where. A run that fails once
// its answer file exists empties that file, so that no part of an answer,
// nor an answer the run could not finish, looks like one; where nothing can
// empty it, the report says so.
//
// Cost: the run's, in task_run.cpp, and its file calls: where it answers,
// two opens, a write and two closes, and a read for each 64 KiB block of the
// input up to the one that holds the last value read, one more where that
// value ends at a block's end (a file of 100,000 tasks whose two values take
// 20 characters each, 4,200,009 bytes, makes 70: 65 reads, 2 opens, a write
// and 2 closes); where it fails, up to four more to empty its answer file.
// Checked on the real program by tests/task_count_test.cpp (every file call
// of the platform double failing in turn) and tests/every_call_failing.py
// (every system call under strace, and a second and a third during the
// recovery from a first).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "read_number.h"
#include "task_run.h"
#include "tasks.h"

static System_file in, out;
static_assert(reading_room_bytes >= input_block_room);
static bool answer_made, answer_open;

// Empties the answer file: through the file still open where it is, else
// by making it anew, which truncates it even if its close then fails. Returns
// whether it is empty. The run is failing already, and its report says why.
static bool empty_answer()
{
    bool emptied = false;
    if (answer_open) {
        emptied = truncate_file(out) == 0;
        static_cast<void>(close_file(out));
        answer_open = false;
    }
    if (!emptied && create_output(task_output_file, out) == 0) {
        emptied = true;
        static_cast<void>(close_file(out));
    }
    return emptied;
}

static void check(const Task_answer& answer)
{
    if (answer.status == 0)
        return;
    if (answer_made && !empty_answer())
        std::printf("%s; %s may hold part of an answer\n", answer.text, task_output_file);
    else
        std::printf("%s\n", answer.text);
    std::exit(answer.status);
}

static void check_system(int error, const char* action, const char* file)
{
    if (error != 0)
        check(system_failure(error, action, file));
}

int main()
{
    check_system(open_input(task_input_file, in), "open", task_input_file);
    check_system(create_output(task_output_file, out), "create", task_output_file);
    answer_made = answer_open = true;
    start_reading(in, reading_room());

    const Task_answer answer = solve_tasks();
    check(answer);
    check_system(write_all(out, answer.text, std::strlen(answer.text)), "write", task_output_file);
    check_system(close_file(in), "close", task_input_file);
    // A failed close has closed the file all the same.
    answer_open = false;
    check_system(close_file(out), "close", task_output_file);
    return EXIT_SUCCESS;
}
