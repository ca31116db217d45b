// The merge sort and the counting sorts of the LSD radix sort;
// radix_sort.h tells their cost.

#include "radix_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// Merges the sorted runs from[0, middle) and from[middle, end) into to[],
// the first run's task first among equal keys. The choice of the next task
// is arithmetic, not a branch: which run it comes from follows no pattern.
static void merge_runs(const Entry* from, std::uint32_t middle, std::uint32_t end, Entry* to)
{
    std::uint32_t left = 0, right = middle, out = 0;
    while (left < middle && right < end) {
        const bool take_right = from[right].requirement < from[left].requirement;
        to[out++] = from[take_right ? right : left];
        right += take_right;
        left += !take_right;
    }
    std::copy(from + left, from + middle, to + out);
    std::copy(from + right, from + end, to + out + (middle - left));
}

const Entry* merge_sort(Entry* tasks, Entry* spare, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i += merge_run)
        rank_sort(tasks + i, spare + i, std::min(merge_run, count - i));
    Entry* from = spare;
    Entry* to = tasks;
    for (std::uint32_t run = merge_run; run < count; run *= 2) {
        for (std::uint32_t start = 0; start < count; start += 2 * run) {
            const std::uint32_t end = std::min(count - start, 2 * run);
            merge_runs(from + start, std::min(run, end), end, to + start);
        }
        std::swap(from, to);
    }
    return from;
}

// Counts every digit of items[0, count) in one pass: digit d's counts at
// counters[d * 2^bits, (d + 1) * 2^bits). With the number of digits known
// to the compiler, as for all the widest digits take, the loop over them
// is unrolled.
template <int fixed_digits, class Item, class Key_of>
static void count_digits(const Item* items, std::uint32_t count, std::uint64_t base, Sort_plan plan,
                         std::uint32_t* counters, Key_of key_of)
{
    const int digits = fixed_digits > 0 ? fixed_digits : plan.digits;
    const std::uint32_t size = std::uint32_t{1} << plan.bits;
    const std::uint64_t mask = size - 1;
    std::fill_n(counters, static_cast<std::size_t>(digits) * size, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t offset = key_of(items[i]) - base;
        for (int d = 0; d < digits; ++d)
            ++counters[static_cast<std::size_t>(d) * size + (offset >> (d * plan.bits) & mask)];
    }
}

// The LSD radix sort of items[0, count) by key_of, through spare[0, count);
// returns the array that holds them sorted.
template <class Item, class Key_of>
static const Item* sort_by_digits(Item* items, Item* spare, std::uint32_t count, std::uint64_t base, Sort_plan plan,
                                  Key_of key_of)
{
    // On the stack: a sort touches only the counters its digits use.
    std::uint32_t counters[most_digit_counters];
    switch (plan.digits) {
    case 1: count_digits<1>(items, count, base, plan, counters, key_of); break;
    case 2: count_digits<2>(items, count, base, plan, counters, key_of); break;
    case 3: count_digits<3>(items, count, base, plan, counters, key_of); break;
    case 4: count_digits<4>(items, count, base, plan, counters, key_of); break;
    case 5: count_digits<5>(items, count, base, plan, counters, key_of); break;
    case 6: count_digits<6>(items, count, base, plan, counters, key_of); break;
    default: count_digits<0>(items, count, base, plan, counters, key_of); break;
    }
    const std::uint32_t size = std::uint32_t{1} << plan.bits;
    const std::uint64_t mask = size - 1;
    Item* from = items;
    Item* to = spare;
    for (int d = 0; d < plan.digits; ++d) {
        std::uint32_t* const next = counters + static_cast<std::size_t>(d) * size;
        const int shift = d * plan.bits;
        const auto digit = [&](const Item& item) {
            return static_cast<std::uint32_t>((key_of(item) - base) >> shift & mask);
        };
        if (next[digit(from[0])] == count)
            continue;  // every item has the same digit: already in order by it
        // The counts become where each digit's items start.
        for (std::uint32_t v = 0, start = 0; v < size; ++v)
            start += std::exchange(next[v], start);
        for (std::uint32_t i = 0; i < count; ++i)
            to[next[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

const Entry* lsd_radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, Sort_plan plan)
{
    return sort_by_digits(tasks, spare, count, base, plan, [](const Entry& task) { return sort_key(task); });
}

const std::uint32_t* lsd_radix_sort_places(const Entry* all, std::uint32_t* places, std::uint32_t* spare,
                                           std::uint32_t count, std::uint64_t base, Sort_plan plan)
{
    return sort_by_digits(places, spare, count, base, plan,
                          [all](std::uint32_t place) { return sort_key(all[place]); });
}
