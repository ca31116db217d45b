#pragma once
// What the tests need from the platform, one source file per platform family.

#include <filesystem>

// Runs program with no arguments in folder dir, standard input from the null
// device, standard output and error into the files console and errors.
// Returns the exit status; a program still running after a minute is taken to
// hang, killed, and reported as status 137.
int run_in_folder(const char* program, const std::filesystem::path& dir, const std::filesystem::path& console,
                  const std::filesystem::path& errors);

// Whether full_device_folder can give a folder here: not every system has a
// device that is always full, nor a way to link to one.
bool full_device_available();

// A folder in which the file named answer is a link to a device that is always
// full. May make it in fresh, an empty folder of the caller's.
std::filesystem::path full_device_folder(const std::string& answer, const std::filesystem::path& fresh);

// For tests that run a program thousands of times: a sanitized program then
// skips the leak check at exit, which costs more than the run itself.
void skip_leak_check_at_exit();

// An error as task_count reports it: the system's number and description.
struct System_error {
    int number;
    const char* text;
};

// What differs by platform, as the tests expect it.
struct Platform_facts {
    const char* line_end;            // ends a line written to a text-mode file
    const char* cannot_create;       // the C library's text when the answer file is a folder
    const char* cannot_read_folder;  // the C library's text when the input file is a folder
    const char* no_space;            // the C library's text when the disk is full
    System_error missing_file;       // opening a file that does not exist
    System_error folder_as_output;   // creating a file where a folder stands
    System_error folder_as_input;    // reading a folder as a file
    bool folder_opens;               // a folder opens as a file, failing only when read
    System_error disk_full;          // writing to a full disk
    int process_runs_per_100;        // share of the many-runs tests made here: process starts cost more on some
};

extern const Platform_facts platform;
