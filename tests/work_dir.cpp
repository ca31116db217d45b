/*
 * Builds a private temporary folder, runs a program in its subfolder and hands back what the
 * program printed and wrote. A test first writes the input files, then runs the program, then
 * reads the answer. The destructor deletes the folder, so results have to be copied out before the
 * object goes.
 */
#include "work_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

// A folder name no other run uses: create_directory fails on one that exists.
static fs::path fresh_folder()
{
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("pawns-test-" + std::to_string(rng() % 1000000000000));
        std::error_code error;
        // With an error_code this returns false instead of throwing, so a taken name just leads to
        // the next attempt.
        if (fs::create_directory(candidate, error))
            return candidate;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

// dir_ is built from root_, which works because root_ is declared first.
Work_dir::Work_dir() : root_(fresh_folder()), dir_(root_ / "work")
{
    fs::create_directory(dir_);
}

Work_dir::Work_dir(const std::string& full_answer) : root_(fresh_folder())
{
    fs::create_directory(root_ / "work");
    dir_ = full_device_folder(full_answer, root_ / "work");
}

Work_dir::~Work_dir()
{
    std::error_code ignored;
    // A folder outside root_ is not reached by remove_all below, so the files recorded by write()
    // are removed one by one.
    if (dir_.parent_path() != root_)
        for (const std::string& name : written_)
            fs::remove(dir_ / name, ignored);
    fs::remove_all(root_, ignored);
}

void Work_dir::write(const std::string& name, const std::string& bytes)
{
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    // Flushing here brings out a failed open or a full disk before the program runs.
    if (!out.flush())
        throw std::runtime_error("cannot write " + name);
    written_.push_back(name);
}

static std::string read_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> Work_dir::read(const std::string& name) const
{
    // An empty file gives an empty string, not nullopt.
    if (!fs::is_regular_file(dir_ / name))
        return std::nullopt;
    return read_file(dir_ / name);
}

Run_result Work_dir::run(const char* program) const
{
    // Both captures sit beside the work folder, so the program does not find them among its own
    // files.
    const fs::path console = root_ / "console";
    const fs::path errors = root_ / "errors";
    Run_result result;
    result.status = run_in_folder(program, dir_, console, errors);
    result.console = read_file(console);
    result.errors = read_file(errors);
    return result;
}

Answered_run run_on_input(const char* program, const std::string& input_name, const std::string& input,
                          const std::string& answer_name)
{
    Work_dir dir;
    dir.write(input_name, input);
    Run_result run = dir.run(program);
    return {run.status, std::move(run.console), std::move(run.errors), dir.read(answer_name)};
}
