#pragma once
// The shared board of pawn_sim and the moves played on it.
//
// Cell (r, c) of the input is board element r * board_side + c; row 0 and
// column 0 exist so that every move can look at columns c - 1 and c + 1 and at
// row r + 1 without a bounds test.

#include <cstdint>

inline constexpr std::int32_t board_side = 200;
inline constexpr std::int32_t max_side = board_side - 2;
inline constexpr std::int32_t max_pawns = 1000;

enum Cell_state : std::int32_t { EMPTY = 0, ENEMY = 1, PAWN = 2 };

extern std::int32_t n, m;
extern std::int32_t board[board_side * board_side];
extern std::int32_t pawn_row[max_pawns];
extern std::int32_t pawn_col[max_pawns];
extern std::int32_t pawn_count;

// n and m must be set, and at most max_side. Pieces off the board are left out.
void place_pawn(std::int32_t col);
void place_enemy(std::int32_t row, std::int32_t col);

bool try_capture_left(std::int32_t i);
bool try_capture_right(std::int32_t i);
bool try_step_forward(std::int32_t i);

// Plays until no pawn can move: at every turn the lowest-numbered pawn that
// can move makes its preferred move (take left, take right, step). Returns
// whether a pawn stands on row n; it stops as soon as one does.
bool play_moves();

// Forgets the pieces of an earlier game.
void clear_game();
