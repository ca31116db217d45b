#pragma once
// One run of task_count from its input to its answer, apart from the files:
// main opens and closes them, this reads, sorts, counts and reports
// (task_run.cpp says what it costs and what it is checked against).

#include <cstddef>
#include <cstdint>

// What a run gives: the answer line, or the error that ended the run.
struct Task_answer {
    int status;      // 0, or the run-time error number, which is the exit status
    char text[512];  // the answer line with its CR LF, or the one-line report without its line end
};

// Reads the tasks from the reader as started (start_reading or
// start_reading_bytes), sorts them and counts the ones taken.
Task_answer solve_tasks();

// The report of a failed open, read, write or close: what was done to which
// file, and the system's reason. status is the system's error code.
Task_answer system_failure(int error, const char* action, const char* file);

inline constexpr char task_input_file[] = "solving.in";
inline constexpr char task_output_file[] = "solving.out";
inline constexpr int range_check_error = 201;
