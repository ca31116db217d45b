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

struct Key_range {
    std::uint64_t low, high;
};

static Key_range key_range(const Entry* first, std::uint32_t count)
{
    Key_range range{sort_key(first[0]), sort_key(first[0])};
    for (std::uint32_t i = 1; i < count; ++i) {
        range.low = std::min(range.low, sort_key(first[i]));
        range.high = std::max(range.high, sort_key(first[i]));
    }
    return range;
}

// A key range cut into equal buckets, about as many as there are tasks and
// at most 1 << most_bits, so that a bucket spans a fraction of the range.
struct Buckets {
    std::uint64_t low;
    int shift;
    std::uint32_t count;

    Buckets(Key_range range, std::uint32_t tasks, int most_bits)
        : low(range.low),
          shift(std::max(0, static_cast<int>(std::bit_width(range.high - range.low)) -
                                std::min(most_bits, static_cast<int>(std::bit_width(tasks))))),
          count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
    {
    }

    std::uint32_t of(const Entry& e) const { return static_cast<std::uint32_t>((sort_key(e) - low) >> shift); }
};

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
    const auto as_requirement = [](std::uint64_t key) {
        return static_cast<std::int64_t>(key ^ (std::uint64_t{1} << 63));
    };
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

// Sorts first[0, count) by requirement, stably.
static void sort_tasks(Entry* first, std::uint32_t count)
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

// Takes first[0, count) in order while the requirement does not exceed the
// level, adding each reward to it with wrap-around; returns how many it took.
static std::uint32_t take_in_order(const Entry* first, std::uint32_t count, std::int64_t& level)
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

// What the tasks of one bucket would do to the level were they all taken:
// the sums of the rewards that raise it and of those that lower it, each
// held at its greatest value once it would pass it.
struct Bucket_totals {
    std::uint32_t tasks;
    std::uint64_t gains, losses;
};

static constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};
static constexpr int most_count_bucket_bits = 10;
// About this many tasks to a bucket, in log 2.
static constexpr int bucket_tasks_bits = 6;
static Bucket_totals totals[1 << most_count_bucket_bits];

// Tasks gathered from the buckets the count must look into one by one.
static constexpr std::uint32_t most_gathered = 4096;
static constexpr std::uint32_t first_gathered = 256;
static constexpr int most_gathers = 3;
static Entry gathered[most_gathered];

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

static void add_up_buckets(const Entry* first, std::uint32_t count, const Buckets& buckets)
{
    std::fill_n(totals, buckets.count, Bucket_totals{0, 0, 0});
    for (std::uint32_t i = 0; i < count; ++i) {
        Bucket_totals& t = totals[buckets.of(first[i])];
        const auto reward = static_cast<std::uint64_t>(first[i].reward);
        const std::uint64_t sign = 0 - (reward >> 63);
        const std::uint64_t magnitude = (reward ^ sign) - sign;
        ++t.tasks;
        t.gains = add_held(t.gains, magnitude & ~sign);
        t.losses = add_held(t.losses, magnitude & sign);
    }
}

static std::int64_t as_requirement(std::uint64_t key)
{
    return static_cast<std::int64_t>(key ^ (std::uint64_t{1} << 63));
}

// Whether a level can take every task of a bucket, in any order: it cannot
// fall below the bucket's highest requirement nor rise past the greatest
// 64-bit value on the way. If so, the level they leave behind.
static bool takes_whole(std::int64_t& level, std::int64_t highest, const Bucket_totals& t)
{
    if (t.gains == unknown_sum || t.losses == unknown_sum || level < highest)
        return false;
    const std::uint64_t room_down = static_cast<std::uint64_t>(level) - static_cast<std::uint64_t>(highest);
    const std::uint64_t room_up = static_cast<std::uint64_t>(INT64_MAX) - static_cast<std::uint64_t>(level);
    if (t.losses > room_down || t.gains > room_up)
        return false;
    level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + t.gains - t.losses);
    return true;
}

// Counts from the bucket `b` on; -1 when it would have to gather too often.
static std::int64_t count_by_buckets(std::int64_t level, const Entry* first, std::uint32_t tasks, Key_range range)
{
    const Buckets buckets(range, std::max(1u, tasks >> bucket_tasks_bits), most_count_bucket_bits);
    add_up_buckets(first, tasks, buckets);
    std::uint32_t solved = 0;
    std::uint32_t room = first_gathered;
    for (std::uint32_t b = 0, gathers = 0; b < buckets.count;) {
        const std::uint64_t offset = std::uint64_t{b} << buckets.shift;
        if (totals[b].tasks == 0) {
            ++b;
            continue;
        }
        if (level < as_requirement(range.low + offset))
            return solved;
        const std::uint64_t top = std::min(offset | ((std::uint64_t{1} << buckets.shift) - 1), range.high - range.low);
        if (takes_whole(level, as_requirement(range.low + top), totals[b])) {
            solved += totals[b].tasks;
            ++b;
            continue;
        }
        if (gathers == most_gathers || totals[b].tasks > room)
            return -1;
        std::uint32_t end = b, size = 0;
        for (; end < buckets.count && size + totals[end].tasks <= room; ++end)
            size += totals[end].tasks;
        size = 0;
        for (std::uint32_t i = 0; i < tasks; ++i)
            if (buckets.of(first[i]) - b < end - b)
                gathered[size++] = first[i];
        sort_tasks(gathered, size);
        const std::uint32_t taken = take_in_order(gathered, size, level);
        solved += taken;
        if (taken < size)
            return solved;
        b = end;
        ++gathers;
        room = std::min(most_gathered, room * 4);
    }
    return solved;
}

std::int32_t count_in_order(std::int64_t level, std::int32_t count)
{
    if (count < 1)
        return 0;
    const auto tasks = static_cast<std::uint32_t>(count);
    if (std::is_sorted(entries + 1, entries + 1 + count, key_less))
        return count_solved(level, count);
    const Key_range range = key_range(entries + 1, tasks);
    if (level < as_requirement(range.low))
        return 0;
    const std::int64_t solved = count_by_buckets(level, entries + 1, tasks, range);
    if (solved >= 0)
        return static_cast<std::int32_t>(solved);
    sort_entries(count);
    return count_solved(level, count);
}
