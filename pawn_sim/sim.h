#pragma once
// The logic of pawn_sim: from the values of a pawns file to its answer.

#include "read_value.h"
#include "task_files.h"

inline constexpr char sim_program[] = "pawn_sim";

// Reads one instance from input, places its pieces and plays the game.
// Starts a new game each time, so runs in one process do not see one another.
Pawns_answer sim_answer(Value_source& input);
