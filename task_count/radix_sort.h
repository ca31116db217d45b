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
    std::uint64_t best_cost = 2 * std::uint64_t{tasks} * tasks;
    for (int count = std::max(1, (width + widest_digit - 1) / widest_digit); count <= width; ++count) {
        const int bits = (width + count - 1) / count;
        if ((count - 1) * bits >= width)
            continue;  // the same bits as fewer digits
        const std::uint64_t cost =
            static_cast<std::uint64_t>(count) * (13 * std::uint64_t{tasks} + 4 * (std::uint64_t{1} << bits));
        if (cost < best_cost) {
            best_cost = cost;
            best = {bits, count};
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

// Sorts tasks[0, count), whose keys less base are below 2^width (width at
// most 64), stably by key, through spare[0, count); returns the array that
// holds them sorted, tasks or spare. counters must hold most_digit_counters.
inline const Entry* radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, int width,
                               std::uint32_t* counters)
{
    const Sort_plan digits = sort_plan(count, width);
    if (digits.count == 0) {
        insertion_sort(tasks, count);
        return tasks;
    }
    const std::uint32_t size = std::uint32_t{1} << digits.bits;
    const std::uint64_t mask = size - 1;
    std::fill_n(counters, static_cast<std::size_t>(digits.count) * size, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t offset = sort_key(tasks[i]) - base;
        for (int d = 0; d < digits.count; ++d, offset >>= digits.bits)
            ++counters[static_cast<std::size_t>(d) * size + (offset & mask)];
    }
    Entry* from = tasks;
    Entry* to = spare;
    for (int d = 0; d < digits.count; ++d) {
        std::uint32_t* const next = counters + static_cast<std::size_t>(d) * size;
        const int shift = d * digits.bits;
        const auto digit = [&](const Entry& e) {
            return static_cast<std::uint32_t>((sort_key(e) - base) >> shift & mask);
        };
        if (next[digit(from[0])] == count)
            continue;  // every task has the same digit: already in order by it
        // The counts become where each digit's tasks start.
        for (std::uint32_t v = 0, start = 0; v < size; ++v)
            start += std::exchange(next[v], start);
        for (std::uint32_t i = 0; i < count; ++i)
            to[next[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    return from;
}
