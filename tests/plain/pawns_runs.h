#pragma once
// Whole runs of the three pawns programs done the plain way, from the input
// file's text to what the run must answer: the file read by stream
// extraction, then the plain search, the literal game or the header rule.
// Slow, and trusted because each step is the obvious one.

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include "boards.h"
#include "literal_sim.h"
#include "plain_search.h"
#include "run.h"

namespace plain {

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

// The pieces pawn_sim places, read after the header. The enemy pair is one
// pair of variables for the whole file, as in the program: a pair cut short
// keeps the column read before it.
inline void read_sim_pieces(std::istream& in, Board& b, std::int32_t k, std::int32_t q)
{
    read_pawns(in, b, k);
    std::int32_t row = 0, col = 0;
    for (std::int32_t i = 0; i < q && !in.fail(); ++i) {
        scan(in, row);
        scan(in, col);
        if (on_board(b, row, col))
            b.enemies.emplace_back(row, col);
    }
}

// The board pawn_sim plays on for a pawns file within its limits.
inline Board sim_board(const std::string& text)
{
    std::istringstream in(text);
    std::int32_t k = 0, q = 0;
    Board b = read_header(in, k, q);
    read_sim_pieces(in, b, k, q);
    return b;
}

inline Run sim_run(const std::string& text, int max_side, int max_pawns)
{
    std::istringstream in(text);
    std::int32_t k = 0, q = 0;
    Board b = read_header(in, k, q);
    if (auto refused = first_refusal("pawn_sim", {{"n", b.n, max_side}, {"m", b.m, max_side}, {"k", k, max_pawns}}))
        return *refused;
    read_sim_pieces(in, b, k, q);
    return verdict(literal_sim(b).yes);
}

inline Run quick_run(const std::string& text)
{
    std::istringstream in(text);
    std::int32_t n = 0, m = 0, k = 0;
    in >> n >> m >> k;
    return verdict(!(m == 1 && k >= 1));
}

}  // namespace plain
