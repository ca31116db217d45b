#pragma once
// The logic of pawn_quick: the verdict from the header of a pawns file alone.

#include <istream>

#include "task_files.h"

inline constexpr char quick_program[] = "pawn_quick";

// Reads n, m and k by stream extraction from in and answers "NO" exactly when
// the board has a single column and at least one pawn. Never refuses.
// values_read tells how many of the three were read.
Pawns_answer quick_answer(std::istream& in, int& values_read);
