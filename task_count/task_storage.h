#pragma once
// What the count keeps, all in one object of program-wide storage, and the
// one routine of tasks.cpp that count.cpp calls: taking sorted tasks.
// Private to the two and their tests. The static_asserts below hold its
// sizes to the huge page and to the reader's room.

#include <cstddef>
#include <cstdint>

#include "keys.h"
#include "platform.h"
#include "radix_sort.h"
#include "tasks.h"

// The count cuts the key range into 2^b bands, b the bit width of
// count >> band_tasks_bits, at least 1 and at most max_band_bits: from
// 2^band_tasks_bits tasks on, at least 2^(band_tasks_bits - 1) tasks a band
// on average, until the bands reach their most.
inline constexpr int band_tasks_bits = 6;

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

// Fresh memory is what a short run pays most for: all that the count keeps
// lies together after the tasks, so that the first huge page holds it all
// but for the tasks of many bands looked into.
struct Task_storage {
    Entry entries[max_tasks + 1];
    Band bands[Bands::max_count];
    std::uint32_t digit_counters[most_digit_counters];
    // The tasks of the bands looked into, copied together in file order to be
    // sorted, with entries as the sort's second array.
    Entry looked_into[max_tasks];
};
inline constexpr std::uint32_t looked_into_in_first_huge_page = 27000;
static_assert(offsetof(Task_storage, looked_into) + looked_into_in_first_huge_page * sizeof(Entry) <=
                  std::size_t{2} << 20,
              "up to looked_into_in_first_huge_page tasks looked into lie in the first 2 MiB huge page");
static_assert(sizeof(Task_storage::looked_into) >= reading_room_bytes);

extern Huge_pages<Task_storage> task_storage;
inline constexpr Band (&bands)[Bands::max_count] = task_storage.value.bands;
inline constexpr std::uint32_t (&digit_counters)[most_digit_counters] = task_storage.value.digit_counters;
inline constexpr Entry (&looked_into)[max_tasks] = task_storage.value.looked_into;

inline std::int64_t add_wrapping(std::int64_t level, std::int64_t reward)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(reward));
}

// Takes sorted[0, count) in order while the level reaches them; returns how
// many, leaving the level where the count stops.
std::uint32_t take_sorted(const Entry* sorted, std::uint32_t count, std::int64_t& level);
