// The platform on Windows: its error codes are the system's own (2 a missing
// file, 5 access denied, 112 a full disk, ...).

#include "platform.h"

#include <cstdio>
#include <windows.h>

static HANDLE handle_of(System_file file)
{
    return reinterpret_cast<HANDLE>(file);
}

static int opened(HANDLE handle, System_file& file)
{
    file = reinterpret_cast<System_file>(handle);
    return handle == INVALID_HANDLE_VALUE ? static_cast<int>(GetLastError()) : 0;
}

int open_input(const char* name, System_file& file)
{
    return opened(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                  file);
}

int create_output(const char* name, System_file& file)
{
    return opened(
        CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
        file);
}

int read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got)
{
    DWORD count = 0;
    const BOOL ok = ReadFile(handle_of(file), buffer, static_cast<DWORD>(size), &count, nullptr);
    got = count;
    return ok ? 0 : static_cast<int>(GetLastError());
}

int write_all(System_file file, const char* bytes, std::size_t size)
{
    while (size > 0) {
        DWORD put = 0;
        if (!WriteFile(handle_of(file), bytes, static_cast<DWORD>(size), &put, nullptr))
            return static_cast<int>(GetLastError());
        // A write that takes nothing would never finish.
        if (put == 0)
            return ERROR_WRITE_FAULT;
        bytes += put;
        size -= put;
    }
    return 0;
}

int truncate_file(System_file file)
{
    const LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle_of(file), start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_of(file)))
        return static_cast<int>(GetLastError());
    return 0;
}

int close_file(System_file file)
{
    return CloseHandle(handle_of(file)) ? 0 : static_cast<int>(GetLastError());
}

void describe_error(int code, char* text, std::size_t size)
{
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(code), 0, text, static_cast<DWORD>(size), nullptr);
    // The system's text ends with a line break of its own.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        --length;
    if (length == 0)
        std::snprintf(text, size, "unknown error");
    else
        text[length] = '\0';
}

// Large pages on Windows need a privilege that a user's account lacks: none
// are asked for.
void hint_huge_pages(void*, std::size_t) noexcept
{
}
