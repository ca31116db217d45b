// A test build of the platform: this system's own, with one of its file
// calls made to fail, as SQLite's I/O-error tests make every call of an
// operation fail in turn. Linked only into task_count_faults, for the tests.
//   PLATFORM_FAIL_CALL=n   the n-th file call fails, counting from 1 (none when unset)
//   PLATFORM_FAIL_CALL=n+  the n-th and every later one fail, as on a disk
//                          that has failed for good
//   PLATFORM_FAIL_CALL=n,m,...  each call listed fails, the last with its
//                          '+' from then on: a failure during the recovery
//                          from another
//   PLATFORM_FAIL_ERROR=e  with error code e (5 when unset)
// Each file call is named on standard error, a text line each, as it is
// made, so that a test sees how many calls a run makes and which.

#include "platform.h"

#include <cstdio>
#include <cstdlib>

// This system's platform, built with its file calls renamed (see
// CMakeLists.txt beside this file).
int real_open_input(const char* name, System_file& file);
int real_create_output(const char* name, System_file& file);
int real_read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got);
int real_write_all(System_file file, const char* bytes, std::size_t size);
int real_close_file(System_file file);
int real_truncate_file(System_file file);

static long setting(const char* name, long otherwise)
{
    const char* text = std::getenv(name);
    return text == nullptr ? otherwise : std::strtol(text, nullptr, 10);
}

// The calls to fail, in the order given; after the last of them, every
// later one where a '+' follows it.
struct Failing_calls {
    long numbers[8] = {};
    int count = 0;
    bool lasting = false;
};

static Failing_calls failing_calls()
{
    Failing_calls failing;
    const char* text = std::getenv("PLATFORM_FAIL_CALL");
    for (char* end = nullptr; text != nullptr && failing.count < 8; text = *end == ',' ? end + 1 : nullptr) {
        failing.numbers[failing.count++] = std::strtol(text, &end, 10);
        failing.lasting = *end == '+';
    }
    return failing;
}

static const Failing_calls failing = failing_calls();
static const int fail_error = static_cast<int>(setting("PLATFORM_FAIL_ERROR", 5));
static long calls;

// Names the call on standard error; true when it is to fail.
static bool fails(const char* call)
{
    std::fprintf(stderr, "%s\n", call);
    ++calls;
    for (int i = 0; i < failing.count; ++i)
        if (failing.numbers[i] > 0 && calls == failing.numbers[i])
            return true;
    return failing.lasting && failing.numbers[failing.count - 1] > 0 && calls > failing.numbers[failing.count - 1];
}

int open_input(const char* name, System_file& file)
{
    return fails("open") ? fail_error : real_open_input(name, file);
}

int create_output(const char* name, System_file& file)
{
    return fails("create") ? fail_error : real_create_output(name, file);
}

int read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got)
{
    if (!fails("read"))
        return real_read_block(file, buffer, size, got);
    got = 0;
    return fail_error;
}

// A failed write has written the first half of its bytes, as a disk that
// fills up part way leaves them.
int write_all(System_file file, const char* bytes, std::size_t size)
{
    if (!fails("write"))
        return real_write_all(file, bytes, size);
    static_cast<void>(real_write_all(file, bytes, size / 2));
    return fail_error;
}

int truncate_file(System_file file)
{
    return fails("truncate") ? fail_error : real_truncate_file(file);
}

// A failed close has closed the file all the same, as POSIX's close does
// when it reports an error of a write made earlier.
int close_file(System_file file)
{
    const int error = real_close_file(file);
    return fails("close") ? fail_error : error;
}
