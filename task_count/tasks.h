#pragma once
// The tasks of task_count: ordering them by requirement and counting the
// ones taken.

#include <cstddef>
#include <cstdint>

struct Entry {
    std::int64_t requirement;
    std::int64_t reward;
};

inline constexpr std::int32_t max_tasks = 100000;

// Tasks 1..count in file order; element 0 is unused.
extern Entry (&entries)[max_tasks + 1];

// Room for the reader's block while the tasks are read, reading_room_bytes
// long: the count's own array of places, which it fills only once every task
// is read, in the huge page that holds the tasks.
unsigned char* reading_room();
inline constexpr std::size_t reading_room_bytes = sizeof(std::uint32_t) * (max_tasks + 1);

// The places 1..count of entries in order of requirement, keeping file order
// among equal requirements: the order an exchange sort of neighbours would
// leave. The array is the count's places, which the next sort, count or
// reading overwrites.
const std::uint32_t* sort_places(std::int32_t count);

// Takes entries 1..count in file order while the requirement does not exceed
// the level, adding each reward with 64-bit wrap-around; returns how many it
// took. The count of tasks that stand in order.
std::int32_t count_solved(std::int64_t level, std::int32_t count);

// A requirement as an unsigned key in the same order: the sign bit flipped.
inline std::uint64_t sort_key(const Entry& e)
{
    return static_cast<std::uint64_t>(e.requirement) ^ (std::uint64_t{1} << 63);
}

// The keys of a list of tasks: the least, the greatest, and whether they
// stand in order. Built a key at a time, so that the reader can build it as
// it reads, with no pass of its own.
struct Key_range {
    std::uint64_t low = ~std::uint64_t{0}, high = 0;
    bool sorted = true;
    std::uint64_t last = 0;  // the key added last

    void add(std::uint64_t key)
    {
        sorted = sorted && key >= last;
        last = key;
        low = key < low ? key : low;
        high = key > high ? key : high;
    }
};

// The keys of first[0, count), by one pass.
Key_range key_range(const Entry* first, std::uint32_t count);

// What count_solved returns once the tasks stand in the order of
// sort_places, with only the tasks the count looks into put in order.
// `range` is the key range of entries 1..count; the entries stay as they are.
std::int32_t count_in_order(std::int64_t level, std::int32_t count, const Key_range& range);
