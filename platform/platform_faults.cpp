// A test build of the platform: this system's own, with one of its file
// calls made to fail, as SQLite's I/O-error tests make every call of an
// operation fail in turn. Linked only into task_count_faults, for the tests.
//   PLATFORM_FAIL_CALL=n   the n-th file call fails, counting from 1 (none when unset)
//   PLATFORM_FAIL_CALL=n+  the n-th and every later one fail, as on a disk
//                          that has failed for good
//   PLATFORM_FAIL_CALL=n,m,...  each call listed fails, the last with its
//                          '+' from then on: a failure during the recovery
//                          from another
//   PLATFORM_FAIL_ERROR=e  the first failing call with error code e (5 when unset)
//   PLATFORM_LATER_ERROR=e every failing call after the first with error code e
//                          (PLATFORM_FAIL_ERROR's when unset or 0), so that a
//                          test tells which failure a report names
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
    static constexpr int most = 8;
    long numbers[most] = {};
    int count = 0;
    bool lasting = false;
};

static Failing_calls failing_calls()
{
    Failing_calls failing;
    const char* text = std::getenv("PLATFORM_FAIL_CALL");
    while (text != nullptr) {
        if (failing.count == Failing_calls::most) {
            std::fprintf(stderr, "PLATFORM_FAIL_CALL lists more than %d calls\n", Failing_calls::most);
            std::abort();
        }
        char* end = nullptr;
        failing.numbers[failing.count++] = std::strtol(text, &end, 10);
        failing.lasting = *end == '+';
        text = *end == ',' ? end + 1 : nullptr;
    }
    return failing;
}

static const Failing_calls failing = failing_calls();
static const int first_error = static_cast<int>(setting("PLATFORM_FAIL_ERROR", 5));
static const int later_error = static_cast<int>(setting("PLATFORM_LATER_ERROR", 0));
static long calls;
static bool failed_before;

// Names the call on standard error; the error it is to fail with, or 0.
static int failure(const char* call)
{
    std::fprintf(stderr, "%s\n", call);
    ++calls;
    bool fails = false;
    for (int i = 0; i < failing.count; ++i)
        fails = fails || (failing.numbers[i] > 0 && calls == failing.numbers[i]);
    const long last = failing.count > 0 ? failing.numbers[failing.count - 1] : 0;
    fails = fails || (failing.lasting && last > 0 && calls > last);
    if (!fails)
        return 0;
    const int error = failed_before && later_error != 0 ? later_error : first_error;
    failed_before = true;
    return error;
}

int open_input(const char* name, System_file& file)
{
    const int error = failure("open");
    return error != 0 ? error : real_open_input(name, file);
}

int create_output(const char* name, System_file& file)
{
    const int error = failure("create");
    return error != 0 ? error : real_create_output(name, file);
}

int read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got)
{
    const int error = failure("read");
    if (error == 0)
        return real_read_block(file, buffer, size, got);
    got = 0;
    return error;
}

// A failed write has written the first half of its bytes, as a disk that
// fills up part way leaves them.
int write_all(System_file file, const char* bytes, std::size_t size)
{
    const int error = failure("write");
    if (error == 0)
        return real_write_all(file, bytes, size);
    static_cast<void>(real_write_all(file, bytes, size / 2));
    return error;
}

int truncate_file(System_file file)
{
    const int error = failure("truncate");
    return error != 0 ? error : real_truncate_file(file);
}

// A failed close has closed the file all the same, as POSIX's close does
// when it reports an error of a write made earlier.
int close_file(System_file file)
{
    const int closed = real_close_file(file);
    const int error = failure("close");
    return error != 0 ? error : closed;
}
