#pragma once
// Whole runs of task_count done the plain way, from the input file's text to
// what the run must answer: the file read token by token, sorted by the
// exchange sort of neighbours and counted one task after another. Slow, and
// trusted because each step is the obvious one.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "plain_number.h"
#include "run.h"

namespace plain {

struct Task {
    std::int64_t requirement, reward;
};

// The exchange sort of neighbours, pass after pass.
template <class Tasks> void exchange_sort(Tasks& e)
{
    const std::size_t n = e.size();
    for (std::size_t pass = 1; pass < n; ++pass)
        for (std::size_t b = 0; b + pass < n; ++b)
            if (e[b + 1].requirement < e[b].requirement)
                std::swap(e[b], e[b + 1]);
}

// The exchange sort's order. Past a few thousand tasks its N * N steps would
// take minutes; a stable sort by requirement, which leaves the same order,
// stands in for it.
template <class Tasks> Tasks sorted_like_exchange(Tasks tasks)
{
    if (tasks.size() <= 3000)
        exchange_sort(tasks);
    else
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const auto& a, const auto& b) { return a.requirement < b.requirement; });
    return tasks;
}

template <class Tasks> std::int32_t count_taken(std::int64_t level, const Tasks& e)
{
    std::int32_t solved = 0;
    for (const auto& task : e) {
        if (task.requirement > level)
            break;
        ++solved;
        level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(task.reward));
    }
    return solved;
}

inline std::string shown(const std::string& token)
{
    std::string text = "\"";
    for (std::size_t i = 0; i < token.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + (token.size() > 40 ? "\"..." : "\"");
}

inline Run bad_value(const std::string& token, int bits, const std::string& place)
{
    const std::string why =
        is_integer(token) ? " does not fit " + std::to_string(bits) + " bits (" : " is not a number (";
    return {106, "Runtime error 106: invalid numeric format: " + shown(token) + why + place + " in solving.in)"};
}

// A run of task_count on text; the line of status 0 is the answer file's.
inline Run task_run(const std::string& text)
{
    std::size_t pos = 0;
    std::int64_t count = 0, level = 0;
    std::string token = next_token(text, pos);
    if (!token.empty() && !value_of(token, INT32_MIN, INT32_MAX, count))
        return bad_value(token, 32, "task count");
    token = next_token(text, pos);
    if (!token.empty() && !value_of(token, INT64_MIN, INT64_MAX, level))
        return bad_value(token, 64, "starting level");
    if (count > 100000)
        return {201, "Runtime error 201: range check error: " + std::to_string(count) +
                         " tasks, more than the 100000 it holds (task count in solving.in)"};
    std::vector<Task> tasks;
    for (std::int64_t i = 1; i <= count; ++i) {
        Task task{0, 0};
        for (auto [field, name] : {std::pair{&task.requirement, "requirement"}, {&task.reward, "reward"}}) {
            token = next_token(text, pos);
            if (!token.empty() && !value_of(token, INT64_MIN, INT64_MAX, *field))
                return bad_value(token, 64, std::string(name) + " of task " + std::to_string(i));
        }
        tasks.push_back(task);
    }
    return {0, std::to_string(count_taken(level, sorted_like_exchange(tasks))) + "\r\n"};
}

}  // namespace plain
