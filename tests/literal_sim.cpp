/*
 * Plays the pawns game literally, one move at a time, on a full grid. Pawns start in row 1, and
 * after each move the scan restarts from the first pawn, until none can move. The final squares
 * then give the verdict.
 */
#include "literal_sim.h"

#include <cstdint>
#include <vector>

namespace {

// A pawn in row n still reads row n + 1, so n can be at most 198.
constexpr int side = 200;
enum : std::int32_t { EMPTY = 0, ENEMY = 1, PAWN = 2 };

}  // namespace

Literal_result literal_sim(const Board& b)
{
    std::vector<std::int32_t> board(side * side, EMPTY);
    const int k = static_cast<int>(b.pawns.size());
    std::vector<int> row(k), col(k);
    for (int i = 0; i < k; ++i) {
        board[1 * side + b.pawns[i]] = PAWN;
        row[i] = 1;
        col[i] = b.pawns[i];
    }
    for (auto [r, c] : b.enemies)
        board[r * side + c] = ENEMY;

    auto move = [&](int i, int r, int c) {
        board[row[i] * side + col[i]] = EMPTY;
        row[i] = r;
        col[i] = c;
        board[r * side + c] = PAWN;
    };
    bool moved = k >= 1;
    while (moved) {
        moved = false;
        for (int i = 0; i < k && !moved; ++i) {
            const int r = row[i], c = col[i];
            moved = true;
            // Captures, left first, come before a step forward.
            if (board[(r + 1) * side + c - 1] == ENEMY)
                move(i, r + 1, c - 1);
            else if (board[(r + 1) * side + c + 1] == ENEMY)
                move(i, r + 1, c + 1);
            else if (r < b.n && board[(r + 1) * side + c] == EMPTY)
                move(i, r + 1, c);
            else
                moved = false;
        }
    }

    Literal_result result{false, {}};
    for (int i = 0; i < k; ++i) {
        // With n = 1, a pawn that never moved already counts.
        result.yes = result.yes || row[i] == b.n;
        result.pawns.emplace_back(row[i], col[i]);
    }
    return result;
}
