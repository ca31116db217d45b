// Ordering and counting the tasks.
//
// sort_entries is a stable sort by requirement, in place wherever it can be.
// When the requirements span few enough bits, the task's place is folded
// into its key, which makes the keys distinct, and an American flag sort (an
// in-place MSD radix sort) orders them; otherwise a stable MSD radix sort,
// with four bytes of scratch a task, cuts the keys into narrower buckets
// first. Small ranges go by insertion sort.
//
// count_in_order orders only what it must. The count stops for good at the
// first task it cannot take, and a group of tasks that every order would take
// whole leaves the same level in any order. So the key range is cut into
// coarser buckets, each added up in one pass, and the count walks them: it
// stops at a bucket the level cannot reach, takes a bucket whole when no
// order of its tasks could stop it, and looks into the others task by task.
// Taking every task before a bucket leaves the same level in any order, so
// the count can tell which bucket it cannot pass; when the buckets up to it
// hold few tasks, it gathers them into a small array a few thousand at a
// time and sorts them there, and otherwise sorts every task not yet taken.
//
// Both are checked against the exchange sort of neighbours (a bubble sort)
// and the one-by-one count in tests/task_order_test.cpp.

#include "tasks.h"

#include "work_area.h"

#include <algorithm>
#include <bit>
#include <cstdint>

Entry entries[max_tasks + 1];

// For each place of the range being sorted, the task that goes there. Four
// bytes a task rather than a second array of tasks: fresh memory is what a
// run pays most for.
static std::uint32_t sources[max_tasks];

// Below this many tasks, insertion sort is quicker than another distribution.
static constexpr std::uint32_t small_range = 24;
// The sort cuts a range into about as many buckets as it has tasks, at most
// 1 << sort_bucket_bits, few enough that the place each one fills next stays
// in the cache; the count into one per 1 << bucket_tasks_bits tasks, at most
// 1 << count_bucket_bits.
static constexpr int sort_bucket_bits = 8;
static constexpr int count_bucket_bits = 10;
static constexpr int bucket_tasks_bits = 6;

// The requirement as an unsigned key in the same order: the sign bit flipped.
static std::uint64_t sort_key(const Entry& e)
{
    return static_cast<std::uint64_t>(e.requirement) ^ (std::uint64_t{1} << 63);
}

static bool key_less(const Entry& a, const Entry& b)
{
    return sort_key(a) < sort_key(b);
}

// The requirement a key stands for.
static std::int64_t as_requirement(std::uint64_t key)
{
    return static_cast<std::int64_t>(key ^ (std::uint64_t{1} << 63));
}

struct Key_range {
    std::uint64_t low, high;
    bool sorted;  // the keys already stand in order
};

static Key_range scan_keys(const Entry* first, std::uint32_t count)
{
    Key_range range{sort_key(first[0]), sort_key(first[0]), true};
    for (std::uint32_t i = 1; i < count; ++i) {
        const std::uint64_t key = sort_key(first[i]);
        range.sorted = range.sorted && key >= sort_key(first[i - 1]);
        range.low = std::min(range.low, key);
        range.high = std::max(range.high, key);
    }
    return range;
}

// A key range cut into at most 1 << bits equal buckets; bits is at least 1.
struct Buckets {
    std::uint64_t low, high;
    int shift;
    std::uint32_t count;

    Buckets(const Key_range& range, int bits)
        : low(range.low),
          high(range.high),
          shift(std::max(0, static_cast<int>(std::bit_width(range.high - range.low)) - bits)),
          count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
    {
    }

    std::uint32_t of(const Entry& e) const { return static_cast<std::uint32_t>((sort_key(e) - low) >> shift); }

    // The least and the greatest requirement bucket b can hold.
    std::int64_t lowest(std::uint32_t b) const { return as_requirement(low + (std::uint64_t{b} << shift)); }
    std::int64_t highest(std::uint32_t b) const
    {
        const std::uint64_t top = std::uint64_t{b} << shift | ((std::uint64_t{1} << shift) - 1);
        return as_requirement(low + std::min(top, high - low));
    }
};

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

// American flag sort of first[0, count), whose keys are all distinct and
// span `range`, so that any order of equal keys will do: in place, with no
// array beside it. Each task is carried from the first unfilled place of a
// bucket to the next free place of its own bucket, one after the other,
// until one belongs where the walk began; then each bucket is sorted alike.
static void flag_sort(Entry* first, std::uint32_t count, const Key_range& range)
{
    if (count <= small_range) {
        insertion_sort(first, count);
        return;
    }
    const Buckets buckets(range, std::min(sort_bucket_bits, static_cast<int>(std::bit_width(count))));
    std::uint32_t next[1 << sort_bucket_bits];
    std::uint32_t end[1 << sort_bucket_bits];
    std::fill_n(end, buckets.count, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++end[buckets.of(first[i])];
    for (std::uint32_t b = 0, start = 0; b < buckets.count; ++b) {
        next[b] = start;
        start += end[b];
        end[b] = start;
    }
    for (std::uint32_t b = 0; b < buckets.count; ++b)
        while (next[b] < end[b]) {
            Entry task = first[next[b]];
            for (std::uint32_t d = buckets.of(task); d != b; d = buckets.of(task))
                std::swap(task, first[next[d]++]);
            first[next[b]++] = task;
        }
    for (std::uint32_t b = 0, start = 0; b < buckets.count; start = end[b++])
        if (end[b] - start > 1) {
            const Key_range part = scan_keys(first + start, end[b] - start);
            if (!part.sorted)
                flag_sort(first + start, end[b] - start, part);
        }
}

// When the requirements span few enough bits, each one is rewritten, in its
// own field, as its distance from the least one followed by the task's place
// in the range. Those keys are distinct and sort in the stable order, so the
// tasks are sorted in place by them and the requirements then written back.
static bool sorted_with_places(Entry* first, std::uint32_t count, const Key_range& range)
{
    const int place_bits = static_cast<int>(std::bit_width(count - 1));
    if (std::bit_width(range.high - range.low) + place_bits > 64)
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        first[i].requirement = as_requirement((sort_key(first[i]) - range.low) << place_bits | i);
    flag_sort(first, count, {0, (range.high - range.low) << place_bits | (count - 1), false});
    for (std::uint32_t i = 0; i < count; ++i)
        first[i].requirement = as_requirement((sort_key(first[i]) >> place_bits) + range.low);
    return true;
}

// Keys too wide to carry their places: a stable MSD radix sort. Each task's
// place is its bucket's next free one, so the tasks of a bucket keep their
// order (a counting sort), and the tasks are moved along the cycles of that
// permutation, with sources[0, count) as scratch. The buckets' own ranges are
// narrower, and most are then sorted in place.
static void sort_range(Entry* first, std::uint32_t count, const Key_range& range);

static void sort_with_sources(Entry* first, std::uint32_t count, const Key_range& range)
{
    const Buckets buckets(range, sort_bucket_bits);
    std::uint32_t next[1 << sort_bucket_bits];
    std::uint32_t sizes[1 << sort_bucket_bits];
    std::fill_n(sizes, buckets.count, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++sizes[buckets.of(first[i])];
    for (std::uint32_t b = 0, start = 0; b < buckets.count; start += sizes[b++])
        next[b] = start;
    for (std::uint32_t i = 0; i < count; ++i)
        sources[next[buckets.of(first[i])]++] = i;

    // Each cycle is walked once: a place takes the task its source names and
    // is then marked done. Walking the small array of sources, rather than
    // swapping tasks, keeps the loads independent.
    for (std::uint32_t k = 0; k < count; ++k) {
        if (sources[k] == k)
            continue;
        const Entry held = first[k];
        std::uint32_t j = k;
        for (std::uint32_t from = sources[j]; from != k; from = sources[j]) {
            first[j] = first[from];
            sources[j] = j;
            j = from;
        }
        first[j] = held;
        sources[j] = j;
    }
    for (std::uint32_t b = 0, start = 0; b < buckets.count; start += sizes[b++])
        if (sizes[b] > 1)
            sort_range(first + start, sizes[b], scan_keys(first + start, sizes[b]));
}

// Sorts first[0, count), whose keys span `range`, stably.
static void sort_range(Entry* first, std::uint32_t count, const Key_range& range)
{
    if (count <= small_range)
        insertion_sort(first, count);
    else if (!range.sorted && !sorted_with_places(first, count, range))
        sort_with_sources(first, count, range);
}

void sort_entries(std::int32_t count)
{
    if (count > 1)
        sort_range(entries + 1, static_cast<std::uint32_t>(count),
                   scan_keys(entries + 1, static_cast<std::uint32_t>(count)));
}

// Takes sorted tasks from first[0, count) while the level reaches them;
// returns how many, leaving the level where the count stops.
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
// held at unknown_sum once it would pass it; and the sum of all of them with
// wrap-around, which, like the level, is the same in any order.
struct Bucket_sums {
    std::uint64_t gains, losses, net;
};

static constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};
static std::uint32_t bucket_size[1 << count_bucket_bits];
static Bucket_sums bucket_sums[1 << count_bucket_bits];

// The tasks the count must look into are gathered, in file order, into the
// work area when they fit it.
Entry work_area[work_area_tasks];
static Entry* const gathered = work_area;
static constexpr std::uint32_t most_gathered = work_area_tasks - 1;
// Past this many tasks to look into, sorting them all costs less than
// gathering them a work area at a time.
static constexpr std::uint32_t most_looked_into = 4 * most_gathered;

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

static void add_up_buckets(const Entry* first, std::uint32_t count, const Buckets& buckets)
{
    std::fill_n(bucket_size, buckets.count, 0);
    std::fill_n(bucket_sums, buckets.count, Bucket_sums{0, 0, 0});
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t b = buckets.of(first[i]);
        // Without a branch: the rewards' signs do not follow a pattern.
        const auto reward = static_cast<std::uint64_t>(first[i].reward);
        const std::uint64_t sign = 0 - (reward >> 63);
        const std::uint64_t magnitude = (reward ^ sign) - sign;
        ++bucket_size[b];
        bucket_sums[b].gains = add_held(bucket_sums[b].gains, magnitude & ~sign);
        bucket_sums[b].losses = add_held(bucket_sums[b].losses, magnitude & sign);
        bucket_sums[b].net += reward;
    }
}

// Whether the level takes every task of a bucket whose requirements are at
// most `highest`, whatever their order: on the way it can neither fall below
// `highest` nor rise past the greatest 64-bit value, so it never wraps. If
// so, the level is moved to where the bucket leaves it.
static bool takes_whole(std::int64_t& level, std::int64_t highest, const Bucket_sums& sums)
{
    if (sums.gains == unknown_sum || sums.losses == unknown_sum || level < highest)
        return false;
    const std::uint64_t room_down = static_cast<std::uint64_t>(level) - static_cast<std::uint64_t>(highest);
    const std::uint64_t room_up = static_cast<std::uint64_t>(INT64_MAX) - static_cast<std::uint64_t>(level);
    if (sums.losses > room_down || sums.gains > room_up)
        return false;
    level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + sums.gains - sums.losses);
    return true;
}

// Buckets marked to be gathered.
static bool to_gather[1 << count_bucket_bits];

// Plans the buckets the count looks into from bucket b on, at `level`, were
// it to take every task on the way: b itself, and each later bucket that the
// level it would then have (the same in any order) could not take whole, up
// to the first bucket it could not reach at all. Marks to_gather for as many
// of them, in order, as fit the work area, the last of them in `last`; returns
// how many tasks all of them hold.
static std::uint32_t plan_looks(std::int64_t level, std::uint32_t b, const Buckets& buckets, std::uint32_t& last)
{
    std::fill_n(to_gather, buckets.count, false);
    std::uint32_t needed = 0, fit = 0;
    bool fits = true;
    last = b;
    auto at = static_cast<std::uint64_t>(level);
    for (std::uint32_t d = b; d < buckets.count; ++d) {
        if (bucket_size[d] == 0)
            continue;
        auto whole = static_cast<std::int64_t>(at);
        if (d > b && whole < buckets.lowest(d))
            break;
        if (d == b || !takes_whole(whole, buckets.highest(d), bucket_sums[d])) {
            needed += bucket_size[d];
            fits = fits && fit + bucket_size[d] <= most_gathered;
            if (fits) {
                to_gather[d] = true;
                fit += bucket_size[d];
                last = d;
            }
        }
        at += bucket_sums[d].net;
    }
    return needed;
}

// Copies the tasks of the buckets marked to_gather into `gathered`, in file
// order, and sorts them there.
static void gather(const Entry* first, std::uint32_t count, const Buckets& buckets)
{
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (to_gather[buckets.of(first[i])])
            gathered[size++] = first[i];
    sort_range(gathered, size, scan_keys(gathered, size));
}

// Moves the tasks of buckets from b on to the front, in file order, dropping
// those before it; returns how many there are.
static std::uint32_t drop_before(Entry* first, std::uint32_t count, const Buckets& buckets, std::uint32_t b)
{
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (buckets.of(first[i]) >= b)
            first[kept++] = first[i];
    return kept;
}

std::int32_t count_in_order(std::int64_t level, std::int32_t count)
{
    if (count < 1)
        return 0;
    const auto tasks = static_cast<std::uint32_t>(count);
    Entry* const first = entries + 1;
    const Key_range range = scan_keys(first, tasks);
    if (range.sorted)
        return count_solved(level, count);

    const int bits = static_cast<int>(std::bit_width(std::max(1u, tasks >> bucket_tasks_bits)));
    const Buckets buckets(range, std::min(count_bucket_bits, bits));
    add_up_buckets(first, tasks, buckets);
    std::uint32_t solved = 0;
    // The sorted tasks of the buckets gathered last, from `next` on, up to
    // bucket gathered_last.
    const Entry* next = gathered;
    std::uint32_t gathered_last = 0;
    bool any_gathered = false;
    for (std::uint32_t b = 0; b < buckets.count; ++b) {
        const std::uint32_t size = bucket_size[b];
        if (size == 0)
            continue;
        if (level < buckets.lowest(b))
            break;
        if (takes_whole(level, buckets.highest(b), bucket_sums[b])) {
            solved += size;
            continue;
        }
        // Bucket b must be looked into task by task. Unless it was gathered
        // with the ones before, the buckets the count may look into from it
        // on are gathered into the work area and sorted there, when they
        // are few; each gathering reads every task, so when they are many,
        // every task not yet taken is sorted where it stands instead.
        if (!any_gathered || b > gathered_last) {
            const std::uint32_t needed = plan_looks(level, b, buckets, gathered_last);
            if (needed > most_looked_into || !to_gather[b]) {
                const std::uint32_t left = solved > 0 ? drop_before(first, tasks, buckets, b) : tasks;
                sort_range(first, left, {range.low, range.high, false});
                return static_cast<std::int32_t>(solved + take_in_order(first, left, level));
            }
            gather(first, tasks, buckets);
            next = gathered;
            any_gathered = true;
        }
        const std::uint32_t taken = take_in_order(next, size, level);
        solved += taken;
        if (taken < size)
            break;
        next += size;
    }
    return static_cast<std::int32_t>(solved);
}
