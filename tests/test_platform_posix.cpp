// The tests' platform part on POSIX systems.

#include "test_platform.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

// Empty for a program built for this machine.
static constexpr const char* emulator = PROGRAM_EMULATOR;
static constexpr bool emulated = emulator[0] != '\0';

const Platform_facts platform = {
    "\n",
    EISDIR,
    EISDIR,
    ENOENT,
    EISDIR,
    EISDIR,
    true,
    ENOSPC,
    // A process start under the emulator costs some tens of milliseconds.
    emulated ? 10 : 100,
};

static constexpr int hang_seconds = 60;

// Waits for the child, killing it once it has run for hang_seconds. Polls, as
// POSIX has no wait with a time limit; the first looks come quickly, since
// most runs take a few milliseconds.
static int wait_for(pid_t child)
{
    const std::time_t start = std::time(nullptr);
    long pause_ns = 20000;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            throw std::runtime_error("waitpid failed");
        if (std::time(nullptr) - start > hang_seconds) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return 137;
        }
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
        pause_ns = pause_ns < 2000000 ? pause_ns * 2 : pause_ns;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// posix_spawn rather than fork: a sanitized test process has a huge address
// space, and copying its page tables for every run would dominate the tests.
// The child starts in dir because the parent stands there while it spawns.
int run_in_folder(const char* program, const fs::path& dir, const fs::path& console, const fs::path& errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Under an emulator the program is its argument.
    char* argv[] = {const_cast<char*>(emulator), const_cast<char*>(program), nullptr};
    char** args = emulated ? argv : argv + 1;
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args, environ);
    fs::current_path(home);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    return wait_for(child);
}

bool full_device_available()
{
    return fs::exists("/dev/full");
}

fs::path full_device_folder(const std::string& answer, const fs::path& fresh)
{
    fs::create_symlink("/dev/full", fresh / answer);
    return fresh;
}

void skip_leak_check_at_exit()
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
}

void set_environment(const char* name, const char* value)
{
    setenv(name, value, 1);
}
