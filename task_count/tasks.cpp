#include "tasks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

Entry entries[max_tasks + 1];

// For each place of the range being sorted, the task that goes there. Four
// bytes a task rather than a second array of tasks: fresh memory is what a
// run pays most for.
static std::uint32_t sources[max_tasks];

// The requirement as an unsigned key in the same order: the sign bit flipped.
static std::uint64_t sort_key(const Entry& e)
{
    return static_cast<std::uint64_t>(e.requirement) ^ (std::uint64_t{1} << 63);
}

static bool key_less(const Entry& a, const Entry& b)
{
    return sort_key(a) < sort_key(b);
}

// Below this many tasks, insertion sort is quicker than another distribution.
static constexpr std::uint32_t small_range = 24;
static constexpr int most_bucket_bits = 12;

// Stable: a task moves only past tasks with greater keys.
static void insertion_sort(Entry* first, std::uint32_t count)
{
    for (std::uint32_t i = 1; i < count; ++i) {
        const Entry task = first[i];
        std::uint32_t j = i;
        for (; j > 0 && key_less(task, first[j - 1]); --j)
            first[j] = first[j - 1];
        first[j] = task;
    }
}

// Sorts first[0, count), stably. The key range is cut into about as many
// equal buckets as there are tasks; each task's place is its bucket's next
// free one, so the tasks of a bucket keep their order; the tasks are moved to
// their places in place, along the cycles of the permutation; then each bucket
// is sorted the same way. A bucket spans a fraction of its range, so the
// recursion is shallow whatever the keys, and equal keys are never moved.
static void sort_range(Entry* first, std::uint32_t count, std::uint32_t* source)
{
    if (count <= small_range) {
        insertion_sort(first, count);
        return;
    }
    std::uint64_t low = sort_key(first[0]), high = low;
    for (std::uint32_t i = 1; i < count; ++i) {
        low = std::min(low, sort_key(first[i]));
        high = std::max(high, sort_key(first[i]));
    }
    if (low == high)
        return;
    const int bits = std::min(most_bucket_bits, static_cast<int>(std::bit_width(count)));
    const int shift = std::max(0, static_cast<int>(std::bit_width(high - low)) - bits);
    const auto bucket = [&](const Entry& e) { return static_cast<std::uint32_t>((sort_key(e) - low) >> shift); };
    const auto buckets = static_cast<std::uint32_t>((high - low) >> shift) + 1;

    // Only the buckets in use are cleared: most ranges need few.
    std::uint32_t next[(1 << most_bucket_bits) + 1];
    std::fill_n(next, buckets + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++next[bucket(first[i]) + 1];
    for (std::uint32_t b = 1; b <= buckets; ++b)
        next[b] += next[b - 1];
    for (std::uint32_t i = 0; i < count; ++i)
        source[next[bucket(first[i])]++] = i;

    // Each cycle of the permutation is walked once: a place takes the task
    // its source names, and is then marked done. Walking the small array of
    // sources, rather than swapping tasks, keeps the loads independent.
    for (std::uint32_t k = 0; k < count; ++k) {
        if (source[k] == k)
            continue;
        const Entry held = first[k];
        std::uint32_t j = k;
        for (std::uint32_t from = source[j]; from != k; from = source[j]) {
            first[j] = first[from];
            source[j] = j;
            j = from;
        }
        first[j] = held;
        source[j] = j;
    }

    // next[b] is now where bucket b ends.
    for (std::uint32_t b = 0, start = 0; b < buckets; start = next[b++])
        if (next[b] - start > 1)
            sort_range(first + start, next[b] - start, source + start);
}

// Tasks already in order need no sorting, and tasks in falling order only
// turning round, with each run of equal keys turned back to keep file order.
static bool sorted_by_turning(Entry* first, Entry* last)
{
    if (std::is_sorted(first, last, key_less))
        return true;
    const auto greater = [](const Entry& a, const Entry& b) { return key_less(b, a); };
    if (!std::is_sorted(first, last, greater))
        return false;
    std::reverse(first, last);
    for (Entry* run = first; run != last;) {
        Entry* end = std::upper_bound(run, last, *run, key_less);
        std::reverse(run, end);
        run = end;
    }
    return true;
}

void sort_entries(std::int32_t count)
{
    if (count < 2 || sorted_by_turning(entries + 1, entries + 1 + count))
        return;
    sort_range(entries + 1, static_cast<std::uint32_t>(count), sources);
}

std::int32_t count_solved(std::int64_t level, std::int32_t count)
{
    std::int32_t solved = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (entries[i].requirement > level)
            break;
        ++solved;
        level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) +
                                          static_cast<std::uint64_t>(entries[i].reward));
    }
    return solved;
}
