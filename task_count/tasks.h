#pragma once
// The tasks of task_count: ordering them by requirement and counting the
// ones taken.

#include <cstdint>

struct Entry {
    std::int64_t requirement;
    std::int64_t reward;
};

inline constexpr std::int32_t max_tasks = 100000;

// Tasks 1..count in file order; element 0 is unused.
extern Entry (&entries)[max_tasks + 1];

// Sorts entries 1..count by requirement, keeping file order among equal
// requirements: the order an exchange sort of neighbours would leave.
void sort_entries(std::int32_t count);

// Takes the sorted entries 1..count in order while the requirement does not
// exceed the level, adding each reward with 64-bit wrap-around; returns how
// many it took.
std::int32_t count_solved(std::int64_t level, std::int32_t count);

// What count_solved returns after sort_entries, with only the tasks the
// count looks into put in order. Uses entries as room for that order: they
// no longer hold the tasks afterwards.
std::int32_t count_in_order(std::int64_t level, std::int32_t count);
