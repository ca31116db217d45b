#include "work_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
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

static std::string read_file(const fs::path& file)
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

void skip_leak_check_at_exit()
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

// posix_spawn rather than fork: a sanitized test process has a huge address
// space, and copying its page tables for every run would dominate the tests.
Run_result Work_dir::run(const char* program) const
{
    const fs::path console = root_ / "console";
    const fs::path errors = root_ / "errors";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + program);

    // A program still running after hang_seconds is killed.
    const int watch = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (watch >= 0) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, hang_seconds * 1000) == 0)
            kill(child, SIGKILL);
        close(watch);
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
