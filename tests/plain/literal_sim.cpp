#include "literal_sim.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

enum : std::int32_t { EMPTY = 0, ENEMY = 1, PAWN = 2 };

}  // namespace

void literal_sim(const Board& b, Literal_result& result)
{
    // Rows 0 to n + 1 are all a game looks at. Kept from call to call, so
    // that a test can play millions of small games.
    static std::vector<std::int32_t> board;
    static std::vector<int> row, col;
    // Cell (r, c) is board[r * side + c], with room for columns 0 to m + 1.
    // A board with no rows or columns holds no piece.
    const int side = std::max(b.m, 0) + 2;
    board.assign(static_cast<std::size_t>(std::max(b.n, 0) + 2) * static_cast<std::size_t>(side), EMPTY);
    const int k = static_cast<int>(b.pawns.size());
    row.assign(static_cast<std::size_t>(k), 0);
    col.assign(static_cast<std::size_t>(k), 0);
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

    result.yes = false;
    result.pawns.clear();
    for (int i = 0; i < k; ++i) {
        result.yes = result.yes || row[i] == b.n;
        result.pawns.emplace_back(row[i], col[i]);
    }
}

Literal_result literal_sim(const Board& b)
{
    Literal_result result;
    literal_sim(b, result);
    return result;
}
