#pragma once
// One buffer that two stages of a run use in turn: the reader reads its
// blocks into it, and once every task is read the count gathers tasks into
// it. Fresh memory is what a run pays most for, so neither has its own.

#include <cstddef>

#include "tasks.h"

// A block of 64 KiB and the reader's end mark after it.
inline constexpr std::size_t work_area_tasks = (std::size_t{1} << 16) / sizeof(Entry) + 1;
extern Entry work_area[work_area_tasks];
