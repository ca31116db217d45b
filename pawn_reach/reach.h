#pragma once
// The logic of pawn_reach: from the values of a pawns file to its answer.

#include <cstdint>

#include "read_value.h"
#include "task_files.h"

inline constexpr char reach_program[] = "pawn_reach";

// What pawn_reach holds; larger input is refused.
inline constexpr std::int32_t reach_max_side = 500;
inline constexpr std::int32_t reach_max_pawns = 2000;
inline constexpr std::int32_t reach_max_enemies = 2000;

// Reads one instance from input and answers whether some pawn, moving on its
// own, can reach the last row. Leaves the program's storage as it found it,
// so runs in one process do not see one another.
Pawns_answer reach_answer(Value_source& input);
