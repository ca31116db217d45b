#pragma once
// The tasks of task_count and the two counts of those taken: of tasks that
// already stand in order of requirement, and of tasks in file order.
// count.cpp and tasks.cpp say what each costs; tests/tasks_test.cpp checks
// them against the exchange sort of neighbours and the one-by-one count.

#include <cstddef>
#include <cstdint>

#include "keys.h"

struct Entry {
    std::int64_t requirement;
    std::int64_t reward;
};

inline constexpr std::int32_t max_tasks = 100000;

// Tasks 1..count in file order; element 0 is unused.
extern Entry (&entries)[max_tasks + 1];

inline std::uint64_t sort_key(const Entry& e)
{
    return key_of_requirement(e.requirement);
}

// Room the reader may use while the tasks are read, reading_room_bytes
// long: the count's own array of places, which it fills only once every task
// is read, in the huge page that holds the tasks.
unsigned char* reading_room();
inline constexpr std::size_t reading_room_bytes = sizeof(std::uint32_t) * max_tasks;

// Takes entries 1..count in the order they stand while the requirement does
// not exceed the level, adding each reward with 64-bit wrap-around; returns
// how many it took.
std::int32_t count_taken_as_they_stand(std::int64_t level, std::int32_t count);

// What count_taken_as_they_stand would return once entries 1..count stood in
// order of requirement (file order among equal ones); the entries stay as
// they are, and only the tasks the count looks into are put in order.
// `keys` is the key range of entries 1..count.
std::int32_t count_taken_in_order(std::int64_t level, std::int32_t count, const Key_range& keys);
