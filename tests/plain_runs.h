#pragma once
// Whole runs of the four programs done the plain way, from the input file's
// text to what the run must answer: the pawns files read by stream
// extraction, then the plain search, the literal game or the header rule;
// the task file read token by token, sorted by the exchange sort of
// neighbours and counted one task after another. Slow, and trusted because
// each step is the obvious one.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boards.h"
#include "literal_sim.h"
#include "plain_number.h"
#include "plain_search.h"

namespace plain {

// What a run answers: its exit status and the one line it writes, the
// verdict word or the count for status 0, else the report or refusal.
struct Run {
    int status;
    std::string line;
    bool operator==(const Run&) const = default;
};

struct Limit {
    const char* name;
    std::int32_t value;
    int limit;
};

// The refusal of the first value above its limit, checked in order.
inline std::optional<Run> first_refusal(const char* program, std::initializer_list<Limit> limits)
{
    for (const Limit& l : limits)
        if (l.value > l.limit)
            return Run{1, std::string(program) + ": " + l.name + " = " + std::to_string(l.value) +
                              " is above the limit " + std::to_string(l.limit)};
    return std::nullopt;
}

inline Run verdict(bool yes)
{
    return {0, yes ? "YES" : "NO"};
}

// A formatted read into a variable of the scan: a value beyond 32 bits is
// stored as the nearest one, any other failure leaves the variable as it was.
inline void scan(std::istream& in, std::int32_t& value)
{
    std::int32_t read = 0;
    in >> read;
    if (!in.fail() || read == INT32_MAX || read == INT32_MIN)
        value = read;
}

inline bool on_board(const Board& b, int row, int col)
{
    return row >= 1 && row <= b.n && col >= 1 && col <= b.m;
}

// The four header values: the board's size in b, the counts in k and q.
inline Board read_header(std::istream& in, std::int32_t& k, std::int32_t& q)
{
    Board b;
    std::int32_t n = 0, m = 0;
    for (std::int32_t* v : {&n, &m, &k, &q})
        scan(in, *v);
    b.n = n;
    b.m = m;
    return b;
}

// The pawns that stand on the board, as both programs read them.
inline void read_pawns(std::istream& in, Board& b, std::int32_t k)
{
    for (std::int32_t i = 0; i < k; ++i) {
        std::int32_t col = 0;
        scan(in, col);
        if (on_board(b, 1, col))
            b.pawns.push_back(col);
    }
}

inline Run reach_run(const std::string& text, int max_side, int max_pawns, int max_enemies)
{
    std::istringstream in(text);
    std::int32_t k = 0, q = 0;
    Board b = read_header(in, k, q);
    if (auto refused = first_refusal(
            "pawn_reach", {{"n", b.n, max_side}, {"m", b.m, max_side}, {"k", k, max_pawns}, {"q", q, max_enemies}}))
        return *refused;
    read_pawns(in, b, k);
    for (std::int32_t i = 0; i < q; ++i) {
        std::int32_t row = 0, col = 0;
        scan(in, row);
        scan(in, col);
        if (on_board(b, row, col))
            b.enemies.emplace_back(row, col);
    }
    return verdict(some_pawn_arrives(b));
}

// The enemy pair is one pair of variables for the whole file, as in the
// program: a pair cut short keeps the column read before it.
inline Run sim_run(const std::string& text, int max_side, int max_pawns)
{
    std::istringstream in(text);
    std::int32_t k = 0, q = 0;
    Board b = read_header(in, k, q);
    if (auto refused = first_refusal("pawn_sim", {{"n", b.n, max_side}, {"m", b.m, max_side}, {"k", k, max_pawns}}))
        return *refused;
    read_pawns(in, b, k);
    std::int32_t row = 0, col = 0;
    for (std::int32_t i = 0; i < q && !in.fail(); ++i) {
        scan(in, row);
        scan(in, col);
        if (on_board(b, row, col))
            b.enemies.emplace_back(row, col);
    }
    return verdict(literal_sim(b).yes);
}

inline Run quick_run(const std::string& text)
{
    std::istringstream in(text);
    std::int32_t n = 0, m = 0, k = 0;
    in >> n >> m >> k;
    return verdict(!(m == 1 && k >= 1));
}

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
    // Past a few thousand tasks the exchange sort's N * N steps would take
    // minutes; a stable sort by requirement leaves the same order.
    if (tasks.size() <= 3000)
        exchange_sort(tasks);
    else
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const Task& a, const Task& b) { return a.requirement < b.requirement; });
    return {0, std::to_string(count_taken(level, tasks)) + "\r\n"};
}

}  // namespace plain
