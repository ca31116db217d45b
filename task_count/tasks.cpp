// Ordering and counting the tasks.
//
// The count takes the tasks in order of requirement until one is out of
// reach, and puts in order only the tasks it looks into:
//
// 1. Buckets. The range of the requirements is cut into equal buckets, at
//    most one per 64 tasks and at most 512, and one pass adds each bucket
//    up: how many tasks it holds and what their rewards would do to the level.
// 2. The plan. Taking every task before a bucket leaves the same level in any
//    order, since the level is a sum modulo 2^64, so the level at each bucket
//    is known before any task is ordered. A bucket that level cannot reach
//    ends the count; a bucket whose sums show that no order of its tasks
//    could stop it (takes_whole: a sufficient test, not an exact one) is
//    taken whole; every other bucket is looked into.
// 3. A pass writes the places in entries of the tasks of the buckets looked
//    into to `places`, each bucket to a slice of its own and each of its
//    parts (up to 32 equal cuts of its range, fewer where the keys go no
//    finer) to a place of its own in the slice, in file order (a counting
//    sort by part). Places, not tasks: four bytes a task, so that all the
//    count keeps fits in one huge page, or touches few fresh pages without.
// 4. The walk. A bucket taken whole adds its sums; a bucket looked into has
//    its parts ordered when the walk reaches it and is taken task by task,
//    and its first task out of reach ends the count.
//
// A part of up to a few hundred tasks is copied beside each other, sorted
// there (sort_range: a stable MSD radix sort, a counting sort by the leading
// bits of the keys into a second array and the same on each bucket of it,
// and a few tasks placed by their ranks) and taken from there. A larger part
// is first ordered by its places (order_places: the same radix sort on four-
// byte places, into a second array of places, down to a few hundred, or,
// where the keys lie within 2^20 of each other, an LSD radix sort of two
// passes) and copied a few hundred at a time.
//
// Both are checked against the exchange sort of neighbours (a bubble sort)
// and the one-by-one count in tests/tasks_test.cpp: the order of
// sort_places on every shape each level of the sorts treats apart, the
// count in file order on the shapes the plan treats apart (a part of more
// than a few hundred in "clustered, one far" and "few distinct"), and every
// list of up to four tasks.

#include "tasks.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform.h"

// The count cuts the tasks into one bucket per 1 << bucket_tasks_bits of them,
// at most 1 << count_bucket_bits, and each bucket into 1 << part_bits parts;
// the sort into at most 1 << sort_bucket_bits (tasks) or 1 << place_bucket_bits
// (places), few enough that the place each one fills next stays in the cache.
static constexpr int bucket_tasks_bits = 6;
static constexpr int count_bucket_bits = 9;
static constexpr int part_bits = 5;
static constexpr int sort_bucket_bits = 8;
static constexpr int place_bucket_bits = 10;
// Up to this many tasks, placing each by its rank is quicker than another
// distribution.
static constexpr std::uint32_t small_range = 24;
// Up to this many places, their tasks are copied beside each other and sorted
// there.
static constexpr std::uint32_t copied_tasks = 256;

// What a bucket of the count holds, what its tasks would do to the level were
// they all taken, and whether the plan looks into it. The sums of the rewards
// that raise the level and of those that lower it are each held at
// unknown_sum once they would pass it; the sum of all, with wrap-around, is
// the same in any order, like the level.
struct Bucket {
    std::uint32_t size;
    bool looked_into;
    std::uint64_t gains, losses, net;
};
static constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};

// Fresh memory is what a short run pays most for: all that the order and the
// count keep lies together in the first huge page, what every run touches
// first.
struct Task_storage {
    Entry entries[max_tasks + 1];
    // The places in entries of the tasks the count looks into, part by part.
    // The last slot takes the places a gather leaves out.
    std::uint32_t places[max_tasks + 1];
    Bucket buckets[1 << count_bucket_bits];
    // How many tasks each part of a bucket holds; then, for the buckets
    // looked into, the next free place of each part in places.
    std::uint32_t part_fill[1 << (count_bucket_bits + part_bits)];
    // Tasks copied beside each other to be sorted, and the sort's second array.
    Entry copied[copied_tasks], copied_spare[copied_tasks];
    // The second array for ordering more places than that: past the first
    // huge page, touched only by a part that large.
    std::uint32_t spare_places[max_tasks];
};
static_assert(offsetof(Task_storage, spare_places) <= std::size_t{2} << 20,
              "what every run touches fits in one 2 MiB huge page");
static Huge_pages<Task_storage> storage;
static const Huge_pages_hint storage_hint(storage);
Entry (&entries)[max_tasks + 1] = storage.value.entries;
static constexpr std::uint32_t (&places)[max_tasks + 1] = storage.value.places;
static constexpr Bucket (&buckets)[1 << count_bucket_bits] = storage.value.buckets;
static constexpr std::uint32_t (&part_fill)[1 << (count_bucket_bits + part_bits)] = storage.value.part_fill;
static constexpr Entry (&copied)[copied_tasks] = storage.value.copied;
static constexpr Entry (&copied_spare)[copied_tasks] = storage.value.copied_spare;
static constexpr std::uint32_t (&spare_places)[max_tasks] = storage.value.spare_places;
static constexpr std::uint32_t discarded = max_tasks;
static_assert(sizeof places == reading_room_bytes);

// Bytes of the places: the room any object's bytes give, and the places are
// written as numbers only after reading.
unsigned char* reading_room()
{
    return reinterpret_cast<unsigned char*>(places);
}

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

// A counting sort: copies from[0, count) to to[0, count) grouped by
// bucket_of(item), below bucket_count (at most 1 << bits), keeping their
// order within each bucket; bucket b then stands at to[start[b], start[b + 1]).
template <int bits, class Item, class Bucket_of>
static void distribute(const Item* from, Item* to, std::uint32_t count, std::uint32_t bucket_count,
                       std::uint32_t* start, Bucket_of bucket_of)
{
    std::fill_n(start, bucket_count + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++start[bucket_of(from[i]) + 1];
    for (std::uint32_t b = 0; b < bucket_count; ++b)
        start[b + 1] += start[b];
    std::uint32_t next[1 << bits];
    std::copy_n(start, bucket_count, next);
    for (std::uint32_t i = 0; i < count; ++i)
        to[next[bucket_of(from[i])]++] = from[i];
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
    std::uint32_t start[(1 << sort_bucket_bits) + 1];
    distribute<sort_bucket_bits>(tasks, spare, count, cut.bucket_count, start,
                                 [&](const Entry& task) { return cut.of(task); });
    for (std::uint32_t b = 0; b < cut.bucket_count; ++b)
        if (start[b + 1] > start[b])
            sort_range(spare + start[b], tasks + start[b], start[b + 1] - start[b], !into_spare);
}

// Sorts the places from[0, count), which stand in increasing order, stably
// by the requirements of their tasks, into from or, when into_other, into
// other[0, count); the other array is the second one, as in sort_range. A
// few hundred are sorted as tasks: each copied beside the others with its
// place in the reward's stead, sorted, and its place read back.
static void order_places(std::uint32_t* from, std::uint32_t* other, std::uint32_t count, bool into_other)
{
    if (count <= copied_tasks) {
        for (std::uint32_t i = 0; i < count; ++i)
            copied[i] = {entries[from[i]].requirement, from[i]};
        sort_range(copied, copied_spare, count, true);
        std::uint32_t* const to = into_other ? other : from;
        for (std::uint32_t i = 0; i < count; ++i)
            to[i] = static_cast<std::uint32_t>(copied_spare[i].reward);
        return;
    }
    Key_range range;
    for (std::uint32_t i = 0; i < count; ++i)
        range.add(sort_key(entries[from[i]]));
    if (range.sorted) {
        if (into_other)
            std::copy_n(from, count, other);
        return;
    }
    std::uint32_t start[(1 << place_bucket_bits) + 1];
    const std::uint64_t low = range.low;
    const int width = static_cast<int>(std::bit_width(range.high - low));
    if (width <= 2 * place_bucket_bits) {
        // Keys that close together: an LSD radix sort, a stable counting
        // sort by the low half of each key's distance from the least and then
        // by the high half, leaves no small buckets to sort one by one.
        const int low_bits = width / 2;
        const auto distance = [&](std::uint32_t place) { return sort_key(entries[place]) - low; };
        distribute<place_bucket_bits>(from, other, count, 1u << low_bits, start, [&](std::uint32_t place) {
            return static_cast<std::uint32_t>(distance(place) & ((std::uint64_t{1} << low_bits) - 1));
        });
        distribute<place_bucket_bits>(other, from, count, 1u << (width - low_bits), start, [&](std::uint32_t place) {
            return static_cast<std::uint32_t>(distance(place) >> low_bits);
        });
        if (into_other)
            std::copy_n(from, count, other);
        return;
    }
    // Buckets of about half as many as are copied: most are copied at once.
    const Key_cut cut(range, std::min(place_bucket_bits, static_cast<int>(std::bit_width(count / (copied_tasks / 2)))));
    distribute<place_bucket_bits>(from, other, count, cut.bucket_count, start,
                                  [&](std::uint32_t place) { return cut.of(entries[place]); });
    for (std::uint32_t b = 0; b < cut.bucket_count; ++b)
        if (start[b + 1] > start[b])
            order_places(other + start[b], from + start[b], start[b + 1] - start[b], !into_other);
}

const std::uint32_t* sort_places(std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        places[i] = static_cast<std::uint32_t>(i + 1);
    if (count > 1)
        order_places(places, spare_places, static_cast<std::uint32_t>(count), false);
    return places;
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

// Orders the tasks of a part, whose places from[0, count) stand in file
// order, and takes them while the level reaches them; returns how many. A few
// hundred are copied beside each other and sorted there; more are ordered by
// their places and copied a few hundred at a time to be taken.
static std::uint32_t take_part(std::uint32_t* from, std::uint32_t count, std::int64_t& level)
{
    if (count <= copied_tasks) {
        for (std::uint32_t i = 0; i < count; ++i)
            copied[i] = entries[from[i]];
        sort_range(copied, copied_spare, count, true);
        return take_in_order(copied_spare, count, level);
    }
    order_places(from, spare_places, count, false);
    std::uint32_t taken = 0;
    for (std::uint32_t start = 0; start < count; start += copied_tasks) {
        const std::uint32_t size = std::min(copied_tasks, count - start);
        for (std::uint32_t i = 0; i < size; ++i)
            copied[i] = entries[from[start + i]];
        const std::uint32_t taken_here = take_in_order(copied, size, level);
        taken += taken_here;
        if (taken_here < size)
            break;
    }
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

static void add_up_buckets(std::uint32_t count, const Key_cut& cut, const Part_cut& parts)
{
    std::fill_n(buckets, cut.bucket_count, Bucket{});
    std::fill_n(part_fill, parts.cut.bucket_count, 0);
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint32_t p = parts.cut.of(entries[i]);
        ++part_fill[p];
        Bucket& bucket = buckets[parts.bucket_of(p)];
        // Without a branch: the rewards' signs follow no pattern.
        const auto reward = static_cast<std::uint64_t>(entries[i].reward);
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
// its slice of places, in bucket order, and each of its parts a place in the
// slice; returns the bucket the walk cannot reach (cut.bucket_count when it
// reaches them all) and, in `looked`, how many places the slices hold.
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
        if (bucket.looked_into)
            for (std::uint32_t p = parts.first_of(b); p < parts.end_of(b); ++p)
                looked += std::exchange(part_fill[p], looked);
        level = add_wrapping(level, static_cast<std::int64_t>(bucket.net));
    }
    return cut.bucket_count;
}

// Writes the places of the tasks of the buckets looked into to their places
// in `places`, in file order. Without a branch on the task: which ones go is
// as random as the file's order, so every place is stored, the others to a
// slot past the end that nothing reads.
static void gather(std::uint32_t count, const Part_cut& parts)
{
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint32_t p = parts.cut.of(entries[i]);
        const bool goes = buckets[parts.bucket_of(p)].looked_into;
        places[goes ? part_fill[p] : discarded] = i;
        part_fill[p] += goes;
    }
}

std::int32_t count_in_order(std::int64_t level, std::int32_t count, const Key_range& range)
{
    if (count < 1 || range.sorted)
        return count_solved(level, count);
    const auto total = static_cast<std::uint32_t>(count);
    const int bits =
        std::min(count_bucket_bits, static_cast<int>(std::bit_width(std::max(1u, total >> bucket_tasks_bits))));
    const Key_cut cut(range, bits);
    const Key_cut part_cut(range, bits + part_bits);
    const Part_cut parts{part_cut, cut.shift - part_cut.shift};
    add_up_buckets(total, cut, parts);
    std::uint32_t looked = 0;
    const std::uint32_t unreached = plan(level, cut, parts, looked);
    if (looked > 0)
        gather(total, parts);

    std::uint32_t solved = 0;
    for (std::uint32_t b = 0, start = 0; b < unreached; ++b) {
        const Bucket& bucket = buckets[b];
        if (!bucket.looked_into) {
            solved += bucket.size;
            level = add_wrapping(level, static_cast<std::int64_t>(bucket.net));
            continue;
        }
        // Each part of the slice now ends where its next free place is.
        for (std::uint32_t p = parts.first_of(b), from = start; p < parts.end_of(b); from = part_fill[p++]) {
            const std::uint32_t size = part_fill[p] - from;
            const std::uint32_t taken = take_part(places + from, size, level);
            solved += taken;
            if (taken < size)
                return static_cast<std::int32_t>(solved);
        }
        start += bucket.size;
    }
    return static_cast<std::int32_t>(solved);
}
