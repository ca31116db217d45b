#pragma once
// Pawns boards for the tests: random ones, and their text as "pawns.in".

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct Board {
    int n = 0, m = 0;
    std::vector<int> pawns;                    // start columns, in file order
    std::vector<std::pair<int, int>> enemies;  // (row, column)
};

inline std::string board_text(const Board& b)
{
    std::string text = std::to_string(b.n) + " " + std::to_string(b.m) + " " + std::to_string(b.pawns.size()) + " " +
                       std::to_string(b.enemies.size()) + "\n";
    for (int c : b.pawns)
        text += std::to_string(c) + "\n";
    for (auto [r, c] : b.enemies)
        text += std::to_string(r) + " " + std::to_string(c) + "\n";
    return text;
}

// What a sweep over boards found: how many boards it checked, and the first
// that its check found wrong, with what was wrong (empty when none was).
struct Board_sweep {
    long long boards;
    std::string failure;
};

// Calls check with every board of 1 to most_side rows and columns, every set
// of enemy cells on it (in row order), and every sequence of up to
// most_pawns pawn columns, shared start cells included; or, when
// `sets_only`, every set of start columns, in increasing order. check says
// what is wrong with a board, or nothing; the sweep stops at the first board
// it finds wrong.
template <class Check>
Board_sweep for_each_small_board(int most_side, int most_pawns, Check check, bool sets_only = false)
{
    Board_sweep sweep{0, ""};
    Board b;
    const auto checked = [&]() {
        ++sweep.boards;
        const std::string wrong = check(b);
        if (!wrong.empty())
            sweep.failure = wrong + "\n" + board_text(b);
        return wrong.empty();
    };
    for (b.n = 1; b.n <= most_side; ++b.n)
        for (b.m = 1; b.m <= most_side; ++b.m)
            for (unsigned cells = 0; cells < 1u << (b.n * b.m); ++cells) {
                b.enemies.clear();
                for (int cell = 0; cell < b.n * b.m; ++cell)
                    if (cells >> cell & 1)
                        b.enemies.emplace_back(1 + cell / b.m, 1 + cell % b.m);
                if (sets_only)
                    for (unsigned columns = 0; columns < 1u << b.m; ++columns) {
                        b.pawns.clear();
                        for (int c = 1; c <= b.m; ++c)
                            if (columns >> (c - 1) & 1)
                                b.pawns.push_back(c);
                        if (!checked())
                            return sweep;
                    }
                else
                    for (int pawns = 0, sequences = 1; pawns <= most_pawns; ++pawns, sequences *= b.m)
                        for (int sequence = 0; sequence < sequences; ++sequence) {
                            b.pawns.clear();
                            for (int i = 0, s = sequence; i < pawns; ++i, s /= b.m)
                                b.pawns.push_back(1 + s % b.m);
                            if (!checked())
                                return sweep;
                        }
            }
    return sweep;
}

// How many boards for_each_small_board makes, counted apart: for each size,
// the sets of enemy cells times the sets or sequences of start columns.
inline long long small_board_count(int most_side, int most_pawns, bool sets_only = false)
{
    long long boards = 0;
    for (int n = 1; n <= most_side; ++n)
        for (int m = 1; m <= most_side; ++m) {
            long long starts = 0;
            for (long long p = 0, sequences = 1; p <= most_pawns; ++p, sequences *= m)
                starts += sequences;
            boards += (1LL << (n * m)) * (sets_only ? 1LL << m : starts);
        }
    return boards;
}

// A small valid board, often dense: stacked pawns, enemies on start cells,
// pawns on both edge columns, sometimes no pawn at all.
inline Board random_board(std::mt19937& rng, int max_side, int max_pawns)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Board b;
    b.n = pick(1, max_side);
    b.m = pick(1, max_side);
    const int pawns = pick(0, max_pawns);
    for (int i = 0; i < pawns; ++i)
        b.pawns.push_back(pick(1, b.m));
    const double density = std::uniform_real_distribution<double>(0.0, 0.8)(rng);
    for (int r = 1; r <= b.n; ++r)
        for (int c = 1; c <= b.m; ++c)
            if (std::bernoulli_distribution(density)(rng))
                b.enemies.emplace_back(r, c);
    std::shuffle(b.enemies.begin(), b.enemies.end(), rng);
    if (!b.enemies.empty() && pick(0, 3) == 0)
        b.enemies.push_back(b.enemies.front());
    return b;
}

// Boards built against pawn_sim's game, on a side x side board with at most
// `pawns` pawns, queues of `queue` pawns on a start cell: the tests play them
// beside the literal game, with the pawns in other orders too.

// Queues held on row 2 until the pawn beside each, numbered above every pawn
// of every queue, takes the enemy on row 3 in front of it; the queue's pawns then
// follow that pawn up its column, which an enemy on the last row closes.
// Columns in threes: the queue's, the taker's, one left free.
inline Board held_at_row_two(int side, int queue, int pawns)
{
    Board b;
    b.n = b.m = side;
    std::vector<int> takers;
    for (int c = 1; c + 1 <= side; c += 3) {
        b.pawns.insert(b.pawns.end(), static_cast<std::size_t>(queue), c);
        takers.push_back(c + 1);
        b.enemies.emplace_back(std::min(3, side), c);
        b.enemies.emplace_back(side, c);
    }
    b.pawns.insert(b.pawns.end(), takers.begin(), takers.end());
    b.pawns.resize(std::min(b.pawns.size(), static_cast<std::size_t>(pawns)));
    return b;
}

// The same queues and takers, under enemies that zigzag over the queue's
// column and the taker's: the taker takes at every row, and every second
// take frees the front of the queue, below it, to follow.
inline Board zigzag_takers_in_threes(int side, int queue, int pawns)
{
    Board b = held_at_row_two(side, queue, pawns);
    b.enemies.clear();
    for (int c = 1; c + 1 <= side; c += 3) {
        for (int r = 2; r <= side - 2; ++r)
            b.enemies.emplace_back(r, r % 2 == 0 ? c : c + 1);
        b.enemies.emplace_back(side, c);
    }
    return b;
}

// Queues on the two columns either side of a column of enemies, listed in
// turn, `queue` pawns of one and then of the other: their pawns take those
// enemies in turn, each one row above the last. Columns in fours.
inline Board queues_taking_in_turn(int side, int queue, int pawns)
{
    Board b;
    b.n = b.m = side;
    std::vector<int> groups;
    for (int c = 1; c + 2 <= side; c += 4) {
        groups.push_back(c);
        for (int r = 2; r <= side; ++r)
            b.enemies.emplace_back(r, c + 1);
    }
    for (int i = 0; !groups.empty() && i < pawns; ++i) {
        const int run = i / queue;
        const int c = groups[static_cast<std::size_t>(run / 2) % groups.size()];
        b.pawns.push_back(run % 2 == 0 ? c : c + 2);
    }
    return b;
}

// A leader that walks on and stops, with a follower numbered above it
// straight behind and, behind that, a lower pawn again: the followers are
// numbered downward, so the first, which can move on, is marked while the
// lower one behind it goes first. Columns in threes, rows 1 to 6 of each
// (then a column held short by an enemy on the last row): on the right
// column a queue of the leader and `queue` pawns behind it; on the left a
// queue of the follower and a taker. The leader takes left and back right
// to row 3, under enemies at rows 3 and 4; the follower, numbered above the
// right queue, takes the enemy in front of it at row 2; the taker walks up
// the left column and takes the enemy at row 4 and goes on, which frees the
// leader to walk on and stop at row 5, and the follower to follow.
inline Board followers_numbered_down(int side, int queue, int pawns)
{
    Board b;
    b.n = b.m = std::max(side, 6);
    for (int c = 2; c <= b.m; c += 3) {
        b.pawns.insert(b.pawns.end(), static_cast<std::size_t>(queue) + 1, c);
        b.pawns.insert(b.pawns.end(), 2, c - 1);
        for (auto [r, dc] : {std::pair{2, -1}, {2, 0}, {3, 0}, {4, 0}, {5, -1}, {6, 0}})
            b.enemies.emplace_back(r, c + dc);
        if (b.n > 6)
            b.enemies.emplace_back(b.n, c - 1);
        b.enemies.emplace_back(b.n, c);
    }
    b.pawns.resize(std::min(b.pawns.size(), static_cast<std::size_t>(pawns)));
    return b;
}
