#pragma once
// The shared-board game played the plain way: after every move the scan starts
// again at pawn 0. Slow, and trusted because it is short.

#include <utility>
#include <vector>

#include "boards.h"

// One literal game, played a turn at a time. Its room is kept from game to
// game, so that a test can play millions of small ones.
class Literal_game {
public:
    // Starts the game on b, which must be valid: every piece on it. Pawns
    // are placed first, then enemies.
    void start(const Board& b);
    // Plays one turn: the lowest-numbered pawn that can move makes the move
    // it prefers. Returns that pawn, or -1 when none can move.
    int turn();
    // Where pawn i stands, (row, column).
    std::pair<int, int> place(int i) const { return {row_[i], col_[i]}; }
    int pawns() const { return static_cast<int>(row_.size()); }
    int rows() const { return n_; }

private:
    int n_ = 0, side_ = 0;
    std::vector<int> board_, row_, col_;
};

struct Literal_result {
    bool yes;
    long long moves;                         // how many it made until a pawn first stood on row n
    std::vector<std::pair<int, int>> pawns;  // where each pawn ended, (row, column)
};

// The whole game on a valid board.
Literal_result literal_sim(const Board& b);
// The same into result, whose room is kept.
void literal_sim(const Board& b, Literal_result& result);
