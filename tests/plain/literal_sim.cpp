/*
 * Plays the game on a bordered flat grid kept in step with the pawns' row and column lists. start
 * must fill both before turn runs; literal_sim repeats turn until it gives -1, then judges the
 * final places.
 */
#include "literal_sim.h"

#include <algorithm>
#include <cstdint>

namespace {

enum : int { EMPTY = 0, ENEMY = 1, PAWN = 2 };

}  // namespace

void Literal_game::start(const Board& b)
{
    n_ = b.n;
    // Cell (r, c) is board_[r * side_ + c], with room for columns 0 to m + 1
    // and rows 0 to n + 1, all a game looks at. A board with no rows or
    // columns holds no piece.
    side_ = std::max(b.m, 0) + 2;
    board_.assign(static_cast<std::size_t>(std::max(b.n, 0) + 2) * static_cast<std::size_t>(side_), EMPTY);
    const int k = static_cast<int>(b.pawns.size());
    row_.assign(static_cast<std::size_t>(k), 0);
    col_.assign(static_cast<std::size_t>(k), 0);
    for (int i = 0; i < k; ++i) {
        board_[1 * side_ + b.pawns[i]] = PAWN;
        row_[i] = 1;
        col_[i] = b.pawns[i];
    }
    for (auto [r, c] : b.enemies)
        board_[r * side_ + c] = ENEMY;
}

int Literal_game::turn()
{
    auto move = [&](int i, int r, int c) {
        // Must come first, while row_ and col_ still name the old cell.
        board_[row_[i] * side_ + col_[i]] = EMPTY;
        row_[i] = r;
        col_[i] = c;
        board_[r * side_ + c] = PAWN;
    };
    for (int i = 0; i < pawns(); ++i) {
        const int r = row_[i], c = col_[i];
        // Needs no edge test, since the border of a valid board never holds an enemy.
        if (board_[(r + 1) * side_ + c - 1] == ENEMY)
            move(i, r + 1, c - 1);
        else if (board_[(r + 1) * side_ + c + 1] == ENEMY)
            move(i, r + 1, c + 1);
        else if (r < n_ && board_[(r + 1) * side_ + c] == EMPTY)
            move(i, r + 1, c);
        else
            continue;
        return i;
    }
    return -1;
}

void literal_sim(const Board& b, Literal_result& result)
{
    // Shared by all calls, so they must not overlap.
    static Literal_game game;
    game.start(b);
    result.moves = 0;
    bool arrived = false;
    for (int pawn; (pawn = game.turn()) >= 0;) {
        // Tested before arrived is updated, so the arriving move counts: a lone pawn with n = 3
        // gives 2.
        result.moves += arrived ? 0 : 1;
        arrived = arrived || game.place(pawn).first == b.n;
    }
    result.yes = false;
    result.pawns.clear();
    for (int i = 0; i < game.pawns(); ++i) {
        // Also catches n = 1, where pawns start on row n and no turn is made.
        result.yes = result.yes || game.place(i).first == b.n;
        result.pawns.push_back(game.place(i));
    }
}

Literal_result literal_sim(const Board& b)
{
    Literal_result result;
    literal_sim(b, result);
    return result;
}
