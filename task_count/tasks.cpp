#include "tasks.h"

#include "key_buckets.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

Entry entries[max_tasks + 1];

// For each place of the range being sorted, the task that goes there. Four
// bytes a task rather than a second array of tasks: fresh memory is what a
// run pays most for.
static std::uint32_t sources[max_tasks];

// Below this many tasks, insertion sort is quicker than another distribution.
static constexpr std::uint32_t small_range = 24;
static constexpr int most_bucket_bits = 12;
// Few enough buckets that the place each one fills next stays in the cache.
static constexpr int distinct_bucket_bits = 8;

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

// Sets next[b] to where bucket b starts, for every bucket and one past them.
static void bucket_starts(const Entry* first, std::uint32_t count, const Buckets& buckets, std::uint32_t* next)
{
    // Only the buckets in use are cleared: most ranges need few.
    std::fill_n(next, buckets.count + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++next[buckets.of(first[i]) + 1];
    for (std::uint32_t b = 1; b <= buckets.count; ++b)
        next[b] += next[b - 1];
}

// Sorts first[0, count), stably. The key range is cut into about as many
// equal buckets as there are tasks; each task's place is its bucket's next
// free one, so the tasks of a bucket keep their order; the tasks are moved to
// their places in place, along the cycles of the permutation; then each bucket
// is sorted the same way. A bucket spans a fraction of its range, so the
// recursion is shallow whatever the keys, and equal keys are never moved.
// range is the key range of first[0, count).
static void sort_range(Entry* first, std::uint32_t count, std::uint32_t* source, Key_range range)
{
    if (range.low == range.high)
        return;
    const Buckets buckets(range, count, most_bucket_bits);
    std::uint32_t next[(1 << most_bucket_bits) + 1];
    bucket_starts(first, count, buckets, next);
    for (std::uint32_t i = 0; i < count; ++i)
        source[next[buckets.of(first[i])]++] = i;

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
    for (std::uint32_t b = 0, start = 0; b < buckets.count; start = next[b++]) {
        const std::uint32_t size = next[b] - start;
        if (size > small_range)
            sort_range(first + start, size, source + start, key_range(first + start, size));
        else
            insertion_sort(first + start, size);
    }
}

// Sorts first[0, count) by requirement when no two requirements are equal,
// so that any order of equal keys will do: in place, with no array beside
// it. The buckets are cut as in sort_range, and the tasks are carried from
// the first unfilled place of a bucket to the next free place of their own
// bucket, one after the other, until one belongs where the walk began.
static void sort_distinct(Entry* first, std::uint32_t count)
{
    if (count <= small_range) {
        insertion_sort(first, count);
        return;
    }
    const Buckets buckets(key_range(first, count), count, distinct_bucket_bits);
    std::uint32_t next[(1 << distinct_bucket_bits) + 1];
    std::uint32_t end[1 << distinct_bucket_bits];
    bucket_starts(first, count, buckets, next);
    std::copy(next + 1, next + buckets.count + 1, end);

    for (std::uint32_t b = 0; b < buckets.count; ++b)
        while (next[b] < end[b]) {
            Entry task = first[next[b]];
            for (std::uint32_t d = buckets.of(task); d != b; d = buckets.of(task))
                std::swap(task, first[next[d]++]);
            first[next[b]++] = task;
        }

    for (std::uint32_t b = 0, start = 0; b < buckets.count; start = end[b++])
        if (end[b] - start > 1)
            sort_distinct(first + start, end[b] - start);
}

// When the requirements span few enough bits, each one is rewritten, in its
// own field, as its distance from the least one followed by the task's place
// in the file. Those keys are distinct and sort in the stable order, so the
// tasks are sorted in place by them and the requirements then written back.
static bool sorted_with_places(Entry* first, std::uint32_t count, Key_range range)
{
    const auto [low, high] = range;
    const int place_bits = static_cast<int>(std::bit_width(count - 1));
    if (std::bit_width(high - low) + place_bits > 64)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        first[i].requirement = as_requirement((sort_key(first[i]) - low) << place_bits | i);
    sort_distinct(first, count);
    for (std::uint32_t i = 0; i < count; ++i)
        first[i].requirement = as_requirement((sort_key(first[i]) >> place_bits) + low);
    return true;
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

void sort_tasks(Entry* first, std::uint32_t count)
{
    if (count < 2 || sorted_by_turning(first, first + count))
        return;
    const Key_range range = key_range(first, count);
    if (!sorted_with_places(first, count, range))
        sort_range(first, count, sources, range);
}

void sort_entries(std::int32_t count)
{
    if (count > 0)
        sort_tasks(entries + 1, static_cast<std::uint32_t>(count));
}

std::uint32_t take_in_order(const Entry* first, std::uint32_t count, std::int64_t& level)
{
    std::uint32_t taken = 0;
    for (; taken < count && first[taken].requirement <= level; ++taken)
        level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) +
                                          static_cast<std::uint64_t>(first[taken].reward));
    return taken;
}

std::int32_t count_solved(std::int64_t level, std::int32_t count)
{
    return count < 1 ? 0
                     : static_cast<std::int32_t>(take_in_order(entries + 1, static_cast<std::uint32_t>(count), level));
}
