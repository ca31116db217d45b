#pragma once
// What the count keeps, all in one object of program-wide storage, and the
// taking of tasks that stand in order, which count.cpp and tasks.cpp share.
// Private to the two and their tests. The static_asserts below hold its
// sizes to the huge page and to the reader's room.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "keys.h"
#include "platform.h"
#include "radix_sort.h"
#include "tasks.h"

// The count cuts the key range into 2^(b + part_bits) parts, b the bit
// width of count >> band_tasks_bits, at least 1 and at most band_bits, or
// as finely as the keys go, and takes 2^part_bits parts side by side as a
// band: 2^b bands, or fewer where the range is narrower than b + part_bits
// bits. From 2^band_tasks_bits tasks on, until the bands reach their most,
// a band of a range so wide holds 32 to 64 tasks on average.
inline constexpr int band_tasks_bits = 6;
inline constexpr int band_bits = 9;
inline constexpr int part_bits = 5;
using Band_spans = Spans<band_bits>;
using Part_spans = Spans<band_bits + part_bits>;
// A part of more than most_merged tasks comes of a count of more tasks,
// which cuts the range into so many parts that none is wider than this, and
// there the costs choose the radix sort whatever the room for copies
// (radix_sort.h).
inline constexpr int widest_part_past_most_merged =
    64 - std::min(static_cast<int>(std::bit_width(std::uint32_t{most_merged + 1} >> band_tasks_bits)), band_bits) -
    part_bits;
static_assert(widest_part_past_most_merged <= radix_width_past_most_merged,
              "the room for copies decides the sort of no part the count makes");

// What a band holds, what its tasks would do to the level were they all
// taken, and whether the count looks into it. The sum of the rewards'
// magnitudes is held at unknown_sum once it would pass it; the sum of the
// rewards (net), with wrap-around, is the same in any order, like the level.
struct Band {
    std::uint32_t size;
    bool looked_into;
    std::uint64_t magnitudes, net;
    // The or of its tasks' keys' offsets from the range's least key: below
    // the parts' shift, every bit in which a key of one of its parts can
    // differ from the part's lowest key.
    std::uint64_t offsets_or;
};
inline constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};

// Fresh memory is what a short run pays most for: all that the count keeps
// lies together after the tasks, in the first huge page, but for the copies
// of a part of a few hundred tasks or more, and the second array of places.
struct Task_storage {
    Entry entries[max_tasks + 1];
    // The places in entries of the tasks the count looks into, part by part,
    // in file order within a part; after them, those of the other tasks,
    // written over each other.
    std::uint32_t places[max_tasks];
    Band bands[Band_spans::max_count];
    // part_size, then share_end: one array under two names, since a second
    // would push the copies past the first huge page.
    std::uint32_t part_counters[Part_spans::max_count];
    // The tasks of a part sorted by rank or merged, copied together, and the
    // sort's second array after them: sort_part copies at most most_merged.
    Entry copies[room_for_copies];
    // The second array of the places of a part sorted by digits: past the
    // first huge page, touched only by a part that large.
    std::uint32_t spare_places[max_tasks];
};
inline constexpr std::uint32_t part_in_first_huge_page = 300;
static_assert(offsetof(Task_storage, copies) + std::size_t{2} * part_in_first_huge_page * sizeof(Entry) <=
                  std::size_t{2} << 20,
              "a part of up to part_in_first_huge_page tasks is sorted in the first 2 MiB huge page");
static_assert(sizeof(Task_storage::places) == reading_room_bytes);
static_assert(sizeof(Task_storage::copies) >= std::size_t{2} * most_merged * sizeof(Entry),
              "the room for copies holds the most tasks sort_part copies, and the sort's second array");

extern Huge_pages<Task_storage> task_storage;
inline constexpr std::uint32_t (&places)[max_tasks] = task_storage.value.places;
inline constexpr Band (&bands)[Band_spans::max_count] = task_storage.value.bands;
// How many tasks each part holds: what add_up_bands counts and the plan reads.
inline constexpr std::uint32_t (&part_size)[Part_spans::max_count] = task_storage.value.part_counters;
// Where the gather writes the next place of each part looked into, from the
// start of its share: once the gather is done, where its share ends.
inline constexpr std::uint32_t (&share_end)[Part_spans::max_count] = task_storage.value.part_counters;
inline constexpr Entry (&copies)[room_for_copies] = task_storage.value.copies;
inline constexpr std::uint32_t (&spare_places)[max_tasks] = task_storage.value.spare_places;

inline std::int64_t add_wrapping(std::int64_t level, std::int64_t reward)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(reward));
}

// Takes the tasks task(0), ..., task(count - 1), in that order, while the
// level reaches them; returns how many, leaving the level where the count
// stops.
template <class Task_at> std::uint32_t take_in_order(std::uint32_t count, std::int64_t& level, Task_at task)
{
    // A local level, which no store through a pointer can change.
    std::int64_t reached = level;
    std::uint32_t taken = 0;
    for (; taken < count && task(taken).requirement <= reached; ++taken)
        reached = add_wrapping(reached, task(taken).reward);
    level = reached;
    return taken;
}

inline std::uint32_t take_sorted(const Entry* sorted, std::uint32_t count, std::int64_t& level)
{
    return take_in_order(count, level, [sorted](std::uint32_t i) -> const Entry& { return sorted[i]; });
}
