#pragma once
// What the count keeps, all in one object of program-wide storage, and the
// one routine of tasks.cpp that count.cpp calls: taking one part's tasks in
// order. Private to the two and their tests. The static_asserts below hold its sizes to the
// huge page and to the reader's room.

#include <cstdint>

#include "keys.h"
#include "platform.h"
#include "tasks.h"

// The count cuts the range of requirements into 2^b bands, b the bit width
// of count >> band_tasks_bits, at least 1 and at most band_bits: from 64
// tasks on, one band per 32 to 64 tasks. Each band is cut into parts,
// 1 << part_bits times finer.
inline constexpr int band_tasks_bits = 6;
inline constexpr int band_bits = 9;
inline constexpr int part_bits = 5;
using Band_slices = Leading_bits<band_bits>;
using Part_slices = Leading_bits<band_bits + part_bits>;

// Up to this many, the tasks at a list of places are copied beside each
// other to be sorted.
inline constexpr std::uint32_t copy_size = 256;

// What a band holds, what its tasks would do to the level were they all
// taken, and whether the count looks into it. The sum of the rewards'
// magnitudes is held at unknown_sum once it would pass it; the sum of the
// rewards (net), with wrap-around, is the same in any order, like the level.
struct Band {
    std::uint32_t size;
    bool looked_into;
    std::uint64_t magnitudes, net;
};
inline constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};

// A task's key beside its place in entries: what is copied to be sorted.
struct Keyed_place {
    std::uint64_t key;
    std::uint32_t place;
};

// Fresh memory is what a short run pays most for: all that the order and the
// count keep lies together in the first huge page, what every run touches
// first.
struct Task_storage {
    Entry entries[max_tasks + 1];
    // The places in entries of the tasks the count looks into, part by part;
    // after them, those of the other tasks, written over each other.
    std::uint32_t places[max_tasks];
    Band bands[Band_slices::max_count];
    // How many tasks each part holds; then, for the bands looked into, the
    // next free place of each part in places.
    std::uint32_t part_fill[Part_slices::max_count];
    // Tasks copied beside each other to be sorted, and the sort's second array.
    Keyed_place copies[copy_size], copies_spare[copy_size];
    // The second array for ordering more places than that: past the first
    // huge page, touched only by a part that large.
    std::uint32_t spare_places[max_tasks];
};
static_assert(offsetof(Task_storage, spare_places) <= std::size_t{2} << 20,
              "what every run touches fits in one 2 MiB huge page");
static_assert(sizeof(Task_storage::places) == reading_room_bytes);

extern Huge_pages<Task_storage> task_storage;
inline constexpr std::uint32_t (&places)[max_tasks] = task_storage.value.places;
inline constexpr Band (&bands)[Band_slices::max_count] = task_storage.value.bands;
inline constexpr std::uint32_t (&part_fill)[Part_slices::max_count] = task_storage.value.part_fill;

inline std::int64_t add_wrapping(std::int64_t level, std::int64_t reward)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(reward));
}

// Orders the tasks at part[0, count), places that stand in file order, and
// takes them while the level reaches them; returns how many, leaving the
// level where the count stops.
std::uint32_t take_part(std::uint32_t* part, std::uint32_t count, std::int64_t& level);
