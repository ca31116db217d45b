#include "work_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A program that runs longer than this is taken to hang.
static constexpr unsigned hang_seconds = 60;

Work_dir::Work_dir()
{
    std::string pattern = (fs::temp_directory_path() / "pawns-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    dir_ = root_ / "work";
    fs::create_directory(dir_);
}

Work_dir::~Work_dir()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Work_dir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + name);
}

std::string read_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> Work_dir::read(const std::string& name) const
{
    if (!fs::is_regular_file(dir_ / name))
        return std::nullopt;
    return read_file(dir_ / name);
}

Run_result Work_dir::run(const char* program) const
{
    const fs::path console = root_ / "console";
    const fs::path errors = root_ / "errors";
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(dir_.c_str()) != 0)
            _exit(127);
        alarm(hang_seconds);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    Run_result result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.console = read_file(console);
    result.errors = read_file(errors);
    return result;
}
