#pragma once
// A fresh temporary folder in which a test runs a real program: no arguments,
// standard input from the null device, its console output captured, its files
// read back byte for byte.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_platform.h"

struct Run_result {
    int status;           // exit status; 128 + signal number, or 137 when it hung and was killed
    std::string console;  // what it wrote to standard output
    std::string errors;   // what it wrote to standard error
};

class Work_dir {
public:
    Work_dir();
    // A folder in which the file named full_answer is a link to a device that
    // is always full, so every write to it fails for want of space.
    explicit Work_dir(const std::string& full_answer);
    ~Work_dir();
    Work_dir(const Work_dir&) = delete;
    Work_dir& operator=(const Work_dir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    void write(const std::string& name, const std::string& bytes);
    std::optional<std::string> read(const std::string& name) const;
    Run_result run(const char* program) const;

private:
    std::filesystem::path root_;        // removed with everything in it
    std::filesystem::path dir_;         // where the program runs
    std::vector<std::string> written_;  // removed from dir_ when it lies outside root_
};

// One run of a program as a user runs it: in a fresh folder that holds only
// its input file, with no arguments; then its answer file, byte for byte
// (nullopt when it made none).
struct Answered_run {
    int status;
    std::string console, errors;
    std::optional<std::string> answer;
};
Answered_run run_on_input(const char* program, const std::string& input_name, const std::string& input,
                          const std::string& answer_name);

// The line as a program writes it in text mode.
inline std::string text_line(const std::string& line)
{
    return line + platform.line_end;
}

// The part of `count` runs that a randomized test through the real program makes here.
inline int process_runs(int count)
{
    return count * platform.process_runs_per_100 / 100;
}
