#pragma once
// A fresh temporary folder in which a test runs a real program: no arguments,
// standard input from /dev/null, its console output captured, its files read
// back byte for byte.

#include <filesystem>
#include <optional>
#include <string>

struct Run_result {
    int status;           // exit status, or 128 + signal number
    std::string console;  // what it wrote to standard output
    std::string errors;   // what it wrote to standard error
};

class Work_dir {
public:
    Work_dir();
    ~Work_dir();
    Work_dir(const Work_dir&) = delete;
    Work_dir& operator=(const Work_dir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> read(const std::string& name) const;
    Run_result run(const char* program) const;

private:
    std::filesystem::path root_;
    std::filesystem::path dir_;
};

// For tests that run a program thousands of times: a sanitized program then
// skips the leak check at exit, which costs more than the run itself.
void skip_leak_check_at_exit();
