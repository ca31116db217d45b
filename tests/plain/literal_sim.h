#pragma once
// The shared-board game played the plain way: after every move the scan starts
// again at pawn 0. Slow, and trusted because it is short.

#include <utility>
#include <vector>

#include "boards.h"

struct Literal_result {
    bool yes;
    std::vector<std::pair<int, int>> pawns;  // where each pawn ended, (row, column)
};

// The board must be valid: sides up to 198, every piece on it.
Literal_result literal_sim(const Board& b);
// The same into result, whose room is kept.
void literal_sim(const Board& b, Literal_result& result);
