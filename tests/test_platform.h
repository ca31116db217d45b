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

// Sets a variable in the environment that the programs started from here on
// get.
void set_environment(const char* name, const char* value);

// What differs by platform, as the tests expect it. Errors are given by
// number: the tests take their descriptions from the routine the program
// itself uses (the C library's strerror for the pawns programs,
// describe_error for task_count), so the expectations hold on any system
// of the family and under an emulator alike.
struct Platform_facts {
    const char* line_end;      // ends a line written to a text-mode file
    int cannot_create;         // errno when the answer file is a folder
    int cannot_read_folder;    // errno when the input file is a folder
    int missing_file;          // the system's error opening a file that does not exist
    int folder_as_output;      // creating a file where a folder stands
    int folder_as_input;       // reading a folder as a file
    bool folder_opens;         // a folder opens as a file, failing only when read
    int disk_full;             // writing to a full disk
    int process_runs_per_100;  // share of the many-runs tests made here: process starts cost more on some
};

extern const Platform_facts platform;
