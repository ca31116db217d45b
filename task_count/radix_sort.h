#pragma once
// A stable sort of tasks by key: an LSD radix sort, or an insertion sort
// where that costs less.
//
// The keys sorted differ from `base`, the least, by less than 2^width. The
// LSD radix sort cuts that offset into digits, lowest first, and runs one
// counting sort a digit, from one array into the other. One pass over the
// tasks finds every digit's counts; a digit that is the same in every task
// is not sorted by.
//
// Cost, whatever the keys' pattern: sort_plan picks the digits' number and
// width that cost least for the number of tasks and the width, and the
// insertion sort instead where even its worst case costs less. A counting
// sort costs about 13 instructions a task and 4 a counter; the insertion
// sort at most 2 * count^2. So the radix sort costs at most
// ceil(width / widest_digit) counting sorts of 2^widest_digit counters
// each: for 64 bits, 6 sorts of 2048 counters, about 80 instructions a
// task at 100,000 tasks; a few hundred tasks of wide keys cost about twice
// that a task. Stable: equal keys keep their order, as the exchange sort of
// neighbours leaves them. Checked against that exchange sort
// (plain::exchange_sort) in tests/tasks_test.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tasks.h"

inline constexpr int widest_digit = 11;

// `count` digits of `bits` bits each, from the lowest up: count * bits is at
// least the width sorted by and (count - 1) * bits less than it. No digit
// at all: the insertion sort.
struct Sort_plan {
    int bits;
    int count;
};

// The most counters a sort keeps, count << bits over every width up to 64
// and every digit of up to widest_digit bits: 6 digits of 11 bits.
inline constexpr std::size_t most_digit_counters = std::size_t{6} << widest_digit;
static_assert([] {
    std::size_t most = 0;
    for (int bits = 1; bits <= widest_digit; ++bits)
        most = std::max(most, static_cast<std::size_t>(63 / bits + 1) << bits);
    return most;
}() == most_digit_counters);

// The plan that sorts `tasks` tasks of keys `width` bits wide at the least
// cost, as the header counts it.
inline Sort_plan sort_plan(std::uint32_t tasks, int width)
{
    Sort_plan best{0, 0};
    const std::uint64_t insertion_cost = 2 * std::uint64_t{tasks} * tasks;
    // Keys all equal need no move; and no counting sort costs less than 13
    // instructions a task.
    if (width == 0 || insertion_cost <= 13 * std::uint64_t{tasks} * static_cast<std::uint64_t>((width + widest_digit - 1) / widest_digit))
        return best;
    std::uint64_t best_cost = insertion_cost;
    for (int bits = widest_digit; bits >= 1; --bits) {
        const int count = (width + bits - 1) / bits;
        const std::uint64_t cost =
            static_cast<std::uint64_t>(count) * (13 * std::uint64_t{tasks} + 4 * (std::uint64_t{1} << bits));
        if (cost < best_cost) {
            best_cost = cost;
            best = {(width + count - 1) / count, count};
        }
    }
    return best;
}

// Sorts tasks[0, count) stably by key in place, by insertion.
inline void insertion_sort(Entry* tasks, std::uint32_t count)
{
    for (std::uint32_t i = 1; i < count; ++i) {
        const Entry moving = tasks[i];
        std::uint32_t j = i;
        for (; j > 0 && tasks[j - 1].requirement > moving.requirement; --j)
            tasks[j] = tasks[j - 1];
        tasks[j] = moving;
    }
}

// The LSD radix sort of tasks[0, count) by `digits`, in radix_sort.cpp,
// apart from the insertion sort so that a sort of a few tasks pays nothing
// for the counters' frame; returns the array that holds them sorted.
const Entry* lsd_radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, Sort_plan digits);

// Sorts tasks[0, count), whose keys less base are below 2^width (width at
// most 64), stably by key, through spare[0, count); returns the array that
// holds them sorted, tasks or spare.
inline const Entry* radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, int width)
{
    const Sort_plan digits = sort_plan(count, width);
    if (digits.count == 0) {
        insertion_sort(tasks, count);
        return tasks;
    }
    return lsd_radix_sort(tasks, spare, count, base, digits);
}
