// The platform on POSIX systems: POSIX.1-2008, and one Linux hint where
// the system has it.

#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

int open_input(const char* name, System_file& file)
{
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    file = fd;
    return fd < 0 ? errno : 0;
}

int create_output(const char* name, System_file& file)
{
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    file = fd;
    return fd < 0 ? errno : 0;
}

int read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got)
{
    ssize_t count;
    do
        count = read(static_cast<int>(file), buffer, size);
    while (count < 0 && errno == EINTR);
    got = count > 0 ? static_cast<std::size_t>(count) : 0;
    return count < 0 ? errno : 0;
}

int write_all(System_file file, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = write(static_cast<int>(file), bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return errno;
        // A write that takes nothing would never finish.
        if (put == 0)
            return EIO;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

int truncate_file(System_file file)
{
    return ftruncate(static_cast<int>(file), 0) != 0 ? errno : 0;
}

int close_file(System_file file)
{
    return close(static_cast<int>(file)) != 0 ? errno : 0;
}

void describe_error(int code, char* text, std::size_t size)
{
    std::snprintf(text, size, "%s", std::strerror(code));
}

void hint_huge_pages(void* start, std::size_t size) noexcept
{
#ifdef MADV_HUGEPAGE
    // Linux's transparent huge pages, in "madvise" mode, only where asked for.
    // A refusal leaves ordinary pages.
    static_cast<void>(madvise(start, size, MADV_HUGEPAGE));
#else
    static_cast<void>(start);
    static_cast<void>(size);
#endif
}
