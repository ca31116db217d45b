#pragma once
// What a run of a program answers, as the plain versions give it, and how a
// real run differs from it.

#include <string>

namespace plain {

// What a run answers: its exit status and the one line it writes, the
// verdict word or the count for status 0, else the report or refusal.
struct Run {
    int status;
    std::string line;
    bool operator==(const Run&) const = default;
};

// What differs between a run and the plain one: empty when they agree.
inline std::string difference(const char* program, const Run& got, const Run& expected)
{
    if (got == expected)
        return "";
    return std::string(program) + " gives " + std::to_string(got.status) + " \"" + got.line + "\", the plain version " +
           std::to_string(expected.status) + " \"" + expected.line + "\"";
}

}  // namespace plain
