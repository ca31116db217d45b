// Ordering and counting the tasks.
//
// The count takes the tasks in order of requirement until one is out of
// reach, and puts in order only the tasks it looks into:
//
// 1. Buckets. The range of the requirements is cut into equal buckets, at
//    most one per 64 tasks and at most 1024, and one pass adds each bucket
//    up: how many tasks it holds and what their rewards would do to the level.
// 2. The plan. Taking every task before a bucket leaves the same level in any
//    order, since the level is a sum modulo 2^64, so the level at each bucket
//    is known before any task is ordered. A bucket that level cannot reach
//    ends the count; a bucket whose sums show that no order of its tasks
//    could stop it (takes_whole: a sufficient test, not an exact one) is
//    taken whole; every other bucket is looked into.
// 3. A pass copies the tasks of the buckets looked into to `scratch`, each
//    bucket to a slice of its own and each of its parts (up to sixteen equal
//    cuts of its range, fewer where the keys go no finer) to a place of its
//    own in the slice, in file order (a counting sort by part). Where they
//    are many, in two rounds: the first sixteenth first, the rest when the
//    walk gets there (count_in_order).
// 4. The walk. A bucket taken whole adds its sums; a bucket looked into has
//    its parts sorted when the walk reaches it and is taken task by task,
//    and its first task out of reach ends the count.
//
// The sort is a stable MSD radix sort: a counting sort by the leading bits of
// the keys into a second array, the same on each bucket of it, and a few
// tasks placed by their ranks.
//
// Both are checked against the exchange sort of neighbours (a bubble sort)
// and the one-by-one count in the tests.

#include "tasks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform.h"

// The count cuts the tasks into one bucket per 1 << bucket_tasks_bits of them,
// at most 1 << count_bucket_bits, and each bucket into 1 << part_bits parts;
// the sort into at most 1 << sort_bucket_bits, few enough that the place each
// one fills next stays in the cache.
static constexpr int bucket_tasks_bits = 6;
static constexpr int count_bucket_bits = 10;
static constexpr int part_bits = 4;
static constexpr int sort_bucket_bits = 8;
// The count's first round gathers the buckets that start within the first
// 1 / 2^early_bits of the tasks it looks into.
static constexpr int early_bits = 4;
// Up to this many tasks, placing each by its rank is quicker than another
// distribution.
static constexpr std::uint32_t small_range = 24;

// What a bucket of the count holds, what its tasks would do to the level were
// they all taken, and what the plan does with it. The sums of the rewards that
// raise the level and of those that lower it are each held at unknown_sum once
// they would pass it; the sum of all, with wrap-around, is the same in any
// order, like the level.
struct Bucket {
    std::uint32_t size;
    bool looked_into;
    std::uint32_t start;  // where its slice of scratch begins, when looked into
    std::uint64_t gains, losses, net;
};
static constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};

// Fresh memory is what a short run pays most for: all that the order and the
// count keep lies together in huge pages, what every run touches first.
struct Task_storage {
    Entry entries[max_tasks + 1];
    Bucket buckets[1 << count_bucket_bits];
    // How many tasks each part of a bucket holds; then, for the buckets
    // looked into, the next free place of each part in scratch.
    std::uint32_t part_fill[1 << (count_bucket_bits + part_bits)];
    // The tasks the count looks into, bucket by bucket; the sort's second
    // array for entries. The last slot takes the tasks a gather leaves out.
    Entry scratch[max_tasks + 1];
};
static Huge_pages<Task_storage> storage;
static const Huge_pages_hint storage_hint(storage);
Entry (&entries)[max_tasks + 1] = storage.value.entries;
static constexpr Bucket (&buckets)[1 << count_bucket_bits] = storage.value.buckets;
static constexpr std::uint32_t (&part_fill)[1 << (count_bucket_bits + part_bits)] = storage.value.part_fill;
static constexpr Entry (&scratch)[max_tasks + 1] = storage.value.scratch;
static constexpr std::uint32_t discarded = max_tasks;

static std::int64_t as_requirement(std::uint64_t key)
{
    return static_cast<std::int64_t>(key ^ (std::uint64_t{1} << 63));
}

static std::int64_t add_wrapping(std::int64_t level, std::int64_t reward)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(level) + static_cast<std::uint64_t>(reward));
}

Key_range key_range(const Entry* first, std::uint32_t count)
{
    Key_range range;
    for (std::uint32_t i = 0; i < count; ++i)
        range.add(sort_key(first[i]));
    return range;
}

// A key range of more than one key cut into at most 1 << bits equal buckets.
struct Key_cut {
    std::uint64_t low, high;
    int shift;
    std::uint32_t bucket_count;

    // Fewer than one bit would cut nothing: at least two buckets are asked for.
    Key_cut(const Key_range& range, int bits)
        : low(range.low),
          high(range.high),
          shift(std::max(0, static_cast<int>(std::bit_width(range.high - range.low)) - std::max(1, bits))),
          bucket_count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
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

// Places each task of from[0, count) in to[] by its rank: how many tasks go
// before it, those with smaller requirements and those with equal ones
// earlier in the file. Stable, and without a branch that depends on the keys,
// so a few tasks in any order cost the same.
static void rank_sort(const Entry* from, Entry* to, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int64_t requirement = from[i].requirement;
        std::uint32_t rank = 0;
        for (std::uint32_t j = 0; j < i; ++j)
            rank += from[j].requirement <= requirement;
        for (std::uint32_t j = i + 1; j < count; ++j)
            rank += from[j].requirement < requirement;
        to[rank] = from[i];
    }
}

// Sorts tasks[0, count) stably into tasks or, when into_spare, into
// spare[0, count); the other array is the second one. The buckets of each
// distribution are sorted from the array they stand in into the other, so no
// level copies its tasks back.
static void sort_range(Entry* tasks, Entry* spare, std::uint32_t count, bool into_spare)
{
    if (count <= small_range) {
        rank_sort(tasks, spare, count);
        if (!into_spare)
            std::copy_n(spare, count, tasks);
        return;
    }
    const Key_range range = key_range(tasks, count);
    if (range.sorted) {
        if (into_spare)
            std::copy_n(tasks, count, spare);
        return;
    }
    const Key_cut cut(range, std::min(sort_bucket_bits, static_cast<int>(std::bit_width(count))));
    std::uint32_t start[(1 << sort_bucket_bits) + 1] = {};
    for (std::uint32_t i = 0; i < count; ++i)
        ++start[cut.of(tasks[i]) + 1];
    for (std::uint32_t b = 0; b < cut.bucket_count; ++b)
        start[b + 1] += start[b];
    std::uint32_t next[1 << sort_bucket_bits];
    std::copy_n(start, cut.bucket_count, next);
    for (std::uint32_t i = 0; i < count; ++i)
        spare[next[cut.of(tasks[i])]++] = tasks[i];
    for (std::uint32_t b = 0; b < cut.bucket_count; ++b)
        if (start[b + 1] > start[b])
            sort_range(spare + start[b], tasks + start[b], start[b + 1] - start[b], !into_spare);
}

void sort_entries(std::int32_t count)
{
    if (count > 1)
        sort_range(entries + 1, scratch, static_cast<std::uint32_t>(count), false);
}

// Takes sorted tasks from first[0, count) while the level reaches them;
// returns how many, leaving the level where the count stops.
static std::uint32_t take_in_order(const Entry* first, std::uint32_t count, std::int64_t& level)
{
    std::uint32_t taken = 0;
    for (; taken < count && first[taken].requirement <= level; ++taken)
        level = add_wrapping(level, first[taken].reward);
    return taken;
}

std::int32_t count_solved(std::int64_t level, std::int32_t count)
{
    return count < 1 ? 0
                     : static_cast<std::int32_t>(take_in_order(entries + 1, static_cast<std::uint32_t>(count), level));
}

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

// A bucket's parts: the parts cut the same range 1 << part_bits times finer,
// or as finely as the keys go.
struct Part_cut {
    Key_cut cut;
    int per_bucket_bits;

    std::uint32_t bucket_of(std::uint32_t part) const { return part >> per_bucket_bits; }
    // Bucket b's parts are [first_of(b), end_of(b)).
    std::uint32_t first_of(std::uint32_t b) const { return b << per_bucket_bits; }
    std::uint32_t end_of(std::uint32_t b) const { return std::min((b + 1) << per_bucket_bits, cut.bucket_count); }
};

static void add_up_buckets(const Entry* first, std::uint32_t count, const Key_cut& cut, const Part_cut& parts)
{
    std::fill_n(buckets, cut.bucket_count, Bucket{});
    std::fill_n(part_fill, parts.cut.bucket_count, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t p = parts.cut.of(first[i]);
        ++part_fill[p];
        Bucket& bucket = buckets[parts.bucket_of(p)];
        // Without a branch: the rewards' signs follow no pattern.
        const auto reward = static_cast<std::uint64_t>(first[i].reward);
        const std::uint64_t sign = 0 - (reward >> 63);
        const std::uint64_t magnitude = (reward ^ sign) - sign;
        ++bucket.size;
        bucket.gains = add_held(bucket.gains, magnitude & ~sign);
        bucket.losses = add_held(bucket.losses, magnitude & sign);
        bucket.net += reward;
    }
}

// Whether the level takes every task of a bucket whose requirements are at
// most `highest`, whatever their order: on the way it can neither fall below
// `highest` nor rise past the greatest 64-bit value, so it never wraps.
static bool takes_whole(std::int64_t level, std::int64_t highest, const Bucket& bucket)
{
    if (bucket.gains == unknown_sum || bucket.losses == unknown_sum || level < highest)
        return false;
    const std::uint64_t room_down = static_cast<std::uint64_t>(level) - static_cast<std::uint64_t>(highest);
    const std::uint64_t room_up = static_cast<std::uint64_t>(INT64_MAX) - static_cast<std::uint64_t>(level);
    return bucket.losses <= room_down && bucket.gains <= room_up;
}

// Marks the buckets the walk looks into, from the start level, and gives each
// its slice of scratch, and each of its parts a place in the slice; returns
// the bucket the walk cannot reach (cut.bucket_count when it reaches them all) and,
// in `looked`, how many tasks the slices hold.
static std::uint32_t plan(std::int64_t level, const Key_cut& cut, const Part_cut& parts, std::uint32_t& looked)
{
    looked = 0;
    for (std::uint32_t b = 0; b < cut.bucket_count; ++b) {
        Bucket& bucket = buckets[b];
        if (bucket.size == 0)
            continue;
        if (level < cut.lowest(b))
            return b;
        bucket.looked_into = !takes_whole(level, cut.highest(b), bucket);
        if (bucket.looked_into) {
            bucket.start = looked;
            for (std::uint32_t p = parts.first_of(b); p < parts.end_of(b); ++p)
                looked += std::exchange(part_fill[p], looked);
        }
        level = add_wrapping(level, static_cast<std::int64_t>(bucket.net));
    }
    return cut.bucket_count;
}

// Copies the tasks of the buckets looked into in [from, to) to their places
// in scratch, in file order. Without a branch on the task: which ones go is
// as random as the file's order, so every task is stored, the others to a
// slot past the end that nothing reads.
static void gather(const Entry* first, std::uint32_t total, const Part_cut& parts, std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t i = 0; i < total; ++i) {
        const std::uint32_t p = parts.cut.of(first[i]);
        const std::uint32_t b = parts.bucket_of(p);
        const bool goes = buckets[b].looked_into & (b - from < to - from);
        scratch[goes ? part_fill[p] : discarded] = first[i];
        part_fill[p] += goes;
    }
}

std::int32_t count_in_order(std::int64_t level, std::int32_t count, const Key_range& range)
{
    if (count < 1)
        return 0;
    const auto total = static_cast<std::uint32_t>(count);
    Entry* const first = entries + 1;
    if (range.sorted)
        return count_solved(level, count);

    const int bits = static_cast<int>(std::bit_width(std::max(1u, total >> bucket_tasks_bits)));
    const Key_cut cut(range, std::min(count_bucket_bits, bits));
    const Key_cut part_cut(range, std::min(count_bucket_bits, bits) + part_bits);
    const Part_cut parts{part_cut, cut.shift - part_cut.shift};
    add_up_buckets(first, total, cut, parts);
    std::uint32_t looked = 0;
    const std::uint32_t unreached = plan(level, cut, parts, looked);

    // Two rounds where they pay: the first gathers only the buckets whose
    // slices start within the first 1 / 2^early_bits of the tasks and sorts
    // them into the rest of scratch, so first[] stays whole for the second,
    // which gathers the others only when the walk gets to them. A count that
    // stops early then copies (and touches the pages of) a few tasks, not all.
    std::uint32_t split = unreached, early = looked;
    for (std::uint32_t b = 0; b < unreached; ++b)
        if (buckets[b].looked_into && buckets[b].start >= total >> early_bits) {
            split = b;
            early = buckets[b].start;
            break;
        }
    const bool two_rounds = split < unreached && early > 0 && 2 * early <= max_tasks;
    if (looked > 0)
        gather(first, total, parts, 0, two_rounds ? split : unreached);

    std::uint32_t solved = 0;
    for (std::uint32_t b = 0; b < unreached; ++b) {
        const Bucket& bucket = buckets[b];
        if (!bucket.looked_into) {
            solved += bucket.size;
            level = add_wrapping(level, static_cast<std::int64_t>(bucket.net));
            continue;
        }
        if (two_rounds && b == split)
            gather(first, total, parts, split, unreached);
        // Each part of the slice, which now ends where its next free place
        // is, sorted at the same places into the rest of scratch in the first
        // round, and into first[] once every task is gathered.
        Entry* const sorted = two_rounds && b < split ? scratch + early : first;
        for (std::uint32_t p = parts.first_of(b), start = bucket.start; p < parts.end_of(b); start = part_fill[p++])
            sort_range(scratch + start, sorted + start, part_fill[p] - start, true);
        const std::uint32_t taken = take_in_order(sorted + bucket.start, bucket.size, level);
        solved += taken;
        if (taken < bucket.size)
            break;
    }
    return static_cast<std::int32_t>(solved);
}
