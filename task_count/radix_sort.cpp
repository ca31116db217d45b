// The counting sorts of the LSD radix sort; radix_sort.h tells its cost.

#include "radix_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

const Entry* lsd_radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, Sort_plan digits)
{
    // On the stack: a sort touches only the counters its digits use.
    std::uint32_t counters[most_digit_counters];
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
