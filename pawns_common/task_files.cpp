#include "task_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Kept for the messages: the caller's strings may be gone by then. The program
// is named by its own name, never by the path it was started with.
static const char* program_name = "";
static char input_file[64];
static char answer_file[64];

// Ends a run whose answer file could not be made. Nothing was written.
[[noreturn]] static void fail_create()
{
    std::fprintf(stderr, "%s: cannot write %s: %s\n", program_name, answer_file, std::strerror(errno));
    std::exit(EXIT_FAILURE);
}

// Ends a run whose answer could not be written or closed, with standard
// output closed. A verdict that reached the file may not have reached the
// disk, so the file is emptied, by opening it anew for writing, which
// truncates it even if its close then fails; or, failing that, removed.
[[noreturn]] static void fail_answer()
{
    const int error = errno;
    bool emptied = false;
    if (std::FILE* const again = std::fopen(answer_file, "w")) {
        emptied = true;
        static_cast<void>(std::fclose(again));
    } else {
        emptied = std::remove(answer_file) == 0;
    }
    std::fprintf(stderr, "%s: cannot write %s: %s%s\n", program_name, answer_file, std::strerror(error),
                 emptied ? "" : "; it may hold part of an answer");
    std::exit(EXIT_FAILURE);
}

bool open_task_files(const char* program, const char* in_name, const char* out_name)
{
    program_name = program;
    std::snprintf(input_file, sizeof input_file, "%s", in_name);
    std::snprintf(answer_file, sizeof answer_file, "%s", out_name);
    const bool input_open = std::freopen(in_name, "r", stdin) != nullptr;
    if (!input_open)
        report_unreadable_input(errno, true);
    if (std::freopen(out_name, "w", stdout) == nullptr)
        fail_create();
    return input_open;
}

void report_unreadable_input(int error, bool empty)
{
    std::fprintf(stderr, "%s: cannot read %s: %s; answering %s\n", program_name, input_file, std::strerror(error),
                 empty ? "for an empty board" : "from the values read before it");
}

std::optional<Pawns_answer> refusal_of(const char* program, std::initializer_list<Limit> limits)
{
    for (const Limit& limit : limits)
        if (limit.value > limit.most) {
            Pawns_answer refusal{nullptr, {}};
            std::snprintf(refusal.refusal, sizeof refusal.refusal, "%s: %s = %d is above the limit %d", program,
                          limit.name, limit.value, limit.most);
            return refusal;
        }
    return std::nullopt;
}

int write_answer(const Pawns_answer& answer, bool as_line)
{
    if (answer.verdict == nullptr) {
        std::fprintf(stderr, "%s\n", answer.refusal);
        if (std::fclose(stdout) != 0)
            fail_answer();
        return EXIT_FAILURE;
    }
    // Flushed before the close, so that where the write fails, its error is
    // the one reported: fclose both writes and closes, and a close failing
    // after the write would leave its own error in errno.
    if (std::fputs(answer.verdict, stdout) == EOF || (as_line && std::putchar('\n') == EOF) ||
        std::fflush(stdout) == EOF) {
        const int error = errno;
        static_cast<void>(std::fclose(stdout));
        errno = error;
        fail_answer();
    }
    if (std::fclose(stdout) != 0)
        fail_answer();
    return EXIT_SUCCESS;
}
