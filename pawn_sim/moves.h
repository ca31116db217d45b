#pragma once
// The shared board of pawn_sim and the game played on it.

#include <cstdint>

// What pawn_sim holds; larger input is refused.
inline constexpr std::int32_t sim_max_side = 198;
inline constexpr std::int32_t sim_max_pawns = 1000;

// Starts a game on an empty board of rows x cols, each at most sim_max_side.
void new_game(std::int32_t rows, std::int32_t cols);

// Pieces off the board are left out. A game holds at most sim_max_pawns
// pawns: the caller refuses a header that lists more, and pawns past those
// are left out too.
void place_pawn(std::int32_t col);
void place_enemy(std::int32_t row, std::int32_t col);

// Plays until no pawn can move: at every turn the lowest-numbered pawn that
// can move makes the move it prefers (moves.cpp says which). Returns
// whether a pawn stands on row n; it stops as soon as one does.
bool play_moves();

// The pawns in play, in the order they were placed, and where each stands.
struct Pawn_place {
    std::int32_t row, col;
    bool operator==(const Pawn_place&) const = default;
};
std::int32_t pawns_in_play();
Pawn_place pawn_place(std::int32_t i);

#ifdef WATCH_MOVES
// Built with WATCH_MOVES (for the tests only), the game calls this after
// each move it makes, with the pawn and where it went; the caller defines it.
void watch_move(std::int32_t pawn, Pawn_place to);
// And this when it finds one of the invariants its turns rely on broken,
// with the invariant's words; it then plays on.
void watch_broken(const char* invariant);
#endif
