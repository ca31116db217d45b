// The tests' platform part on Windows.

#include "test_platform.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

const Platform_facts platform = {
    "\r\n", EACCES, EACCES, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, false, ERROR_DISK_FULL, 10,
};

static constexpr DWORD hang_milliseconds = 60000;
// Under Wine on a busy machine a process start now and then fails for a
// moment; a program that cannot be started at all still fails, after these.
static constexpr int start_attempts = 5;
static constexpr DWORD start_pause_milliseconds = 200;

namespace {

// A handle the child inherits as one of its standard streams.
struct Inherited {
    HANDLE handle;
    Inherited(const std::wstring& name, DWORD access, DWORD disposition)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open a standard stream for the program: error " +
                                     std::to_string(GetLastError()));
    }
    ~Inherited() { CloseHandle(handle); }
    Inherited(const Inherited&) = delete;
    Inherited& operator=(const Inherited&) = delete;
};

}  // namespace

static int run_once(const char* program, const fs::path& dir, const fs::path& console, const fs::path& errors)
{
    const Inherited in(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const Inherited out(console.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    const Inherited err(errors.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.handle;
    startup.hStdOutput = out.handle;
    startup.hStdError = err.handle;

    const std::wstring path = fs::path(program).wstring();
    std::wstring command_line = L"\"" + path + L"\"";
    const std::wstring folder = dir.wstring();
    PROCESS_INFORMATION child{};
    for (int attempt = 1; !CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.c_str(), &startup, &child);
         ++attempt) {
        const DWORD error = GetLastError();
        if (attempt == start_attempts)
            throw std::runtime_error(std::string("cannot start ") + program + ": error " + std::to_string(error));
        Sleep(start_pause_milliseconds * attempt);
    }
    CloseHandle(child.hThread);
    DWORD status = 137;
    if (WaitForSingleObject(child.hProcess, hang_milliseconds) == WAIT_TIMEOUT) {
        TerminateProcess(child.hProcess, status);
        WaitForSingleObject(child.hProcess, INFINITE);
    }
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hProcess);
    return static_cast<int>(status);
}

// Under Wine a run is now and then lost before the program starts: status 1,
// nothing on standard output, no file touched, and on standard error nothing
// or only Wine's own "wine client error:" line, when a client loses its
// connection to the Wine server (see docs/testing.md). None of the programs
// ever ends so: each exit status but 0 comes with a line of its own. Such a
// run is said on standard error, so it never passes unseen, and made once
// more; lost twice, it fails the test.
static bool lost_by_wine(int status, const fs::path& console, const fs::path& errors)
{
    if (status != 1 || fs::file_size(console) != 0)
        return false;
    std::ifstream stream(errors, std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return said.empty() || said.rfind("wine client error:", 0) == 0;
}

int run_in_folder(const char* program, const fs::path& dir, const fs::path& console, const fs::path& errors)
{
    const int status = run_once(program, dir, console, errors);
    if (!lost_by_wine(status, console, errors))
        return status;
    std::fprintf(stderr,
                 "%s in %s: status 1 with no output of its own, a run lost before it started; running it again\n",
                 program, dir.string().c_str());
    return run_once(program, dir, console, errors);
}

// Windows makes no link to a device, so a build whose tests run under Wine
// prepares one folder for each answer name, holding a link to the host's
// always-full device, in which the tests run in turn. Elsewhere it is empty.
bool full_device_available()
{
    return FULL_DEVICE_FOLDER[0] != '\0';
}

fs::path full_device_folder(const std::string& answer, const fs::path&)
{
    return fs::path(FULL_DEVICE_FOLDER) / answer;
}

void skip_leak_check_at_exit()
{
}

void set_environment(const char* name, const char* value)
{
    SetEnvironmentVariableA(name, value);
}
