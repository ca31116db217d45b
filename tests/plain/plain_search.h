#pragma once
// pawn_reach's question answered the plain way: a depth-first search of the
// cells one pawn can reach, pawn after pawn. Slow, and trusted because it is short.

#include <set>
#include <utility>
#include <vector>

#include "boards.h"

// The board must hold its pieces on it.
inline bool some_pawn_arrives(const Board& b)
{
    const std::set<std::pair<int, int>> enemy(b.enemies.begin(), b.enemies.end());
    for (int start : b.pawns) {
        std::set<std::pair<int, int>> seen;
        std::vector<std::pair<int, int>> todo{{1, start}};
        while (!todo.empty()) {
            auto [r, c] = todo.back();
            todo.pop_back();
            if (r == b.n)
                return true;
            if (!seen.insert({r, c}).second)
                continue;
            if (!enemy.count({r + 1, c}))
                todo.emplace_back(r + 1, c);
            for (int side : {c - 1, c + 1})
                if (side >= 1 && side <= b.m && enemy.count({r + 1, side}))
                    todo.emplace_back(r + 1, side);
        }
    }
    return false;
}
