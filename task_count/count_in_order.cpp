// The count in requirement order without sorting every task first. The
// count stops for good at the first task it cannot take, and a group of
// tasks that every order would take whole leaves the same level in any
// order; only the tasks between those two kinds need their order. So the
// key range is cut into buckets, each bucket is added up in one pass, and
// the count walks the buckets: it stops at a bucket the level cannot reach,
// takes a bucket whole when no order of its tasks could stop it, and gathers
// and sorts the tasks of the others. Checked against the exchange sort and
// the one-by-one count in the tests.

#include <algorithm>
#include <cstdint>

#include "key_buckets.h"
#include "tasks.h"

// What the tasks of one bucket would do to the level were they all taken:
// the sums of the rewards that raise it and of those that lower it, each
// held at unknown_sum once it would pass it.
struct Bucket_totals {
    std::uint32_t tasks;
    std::uint64_t gains, losses;
};

static constexpr std::uint64_t unknown_sum = ~std::uint64_t{0};
static constexpr int most_bucket_bits = 10;
// About 1 << this many tasks to a bucket.
static constexpr int bucket_tasks_bits = 6;
static Bucket_totals totals[1 << most_bucket_bits];

// Tasks gathered, in file order, from the buckets the count must look into.
// Each gathering may hold four times as many as the last; past the last one
// allowed, sorting every task costs less than gathering on.
static constexpr std::uint32_t first_gathering = 256;
static constexpr std::uint32_t most_gathered = 4096;
static constexpr int most_gatherings = 3;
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
        // Without a branch: the rewards' signs do not follow a pattern.
        const auto reward = static_cast<std::uint64_t>(first[i].reward);
        const std::uint64_t sign = 0 - (reward >> 63);
        const std::uint64_t magnitude = (reward ^ sign) - sign;
        ++t.tasks;
        t.gains = add_held(t.gains, magnitude & ~sign);
        t.losses = add_held(t.losses, magnitude & sign);
    }
}

// Whether the level takes every task of a bucket whose requirements are at
// most `highest`, whatever their order: on the way it can neither fall below
// `highest` nor rise past the greatest 64-bit value, so it never wraps. If
// so, the level is moved to where the bucket leaves it.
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

// Copies the tasks of buckets [b, end) into `gathered`, in file order.
static std::uint32_t gather(const Entry* first, std::uint32_t count, const Buckets& buckets, std::uint32_t b,
                            std::uint32_t end)
{
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (buckets.of(first[i]) - b < end - b)
            gathered[size++] = first[i];
    return size;
}

// The count over first[0, count), whose keys span `range`; -1 when it
// would have to gather more often than is worth it.
static std::int64_t count_by_buckets(std::int64_t level, const Entry* first, std::uint32_t count, Key_range range)
{
    const Buckets buckets(range, std::max(1u, count >> bucket_tasks_bits), most_bucket_bits);
    add_up_buckets(first, count, buckets);
    const std::uint64_t bucket_span = (std::uint64_t{1} << buckets.shift) - 1;
    std::uint32_t solved = 0;
    std::uint32_t room = first_gathering;
    for (std::uint32_t b = 0, gatherings = 0; b < buckets.count;) {
        if (totals[b].tasks == 0) {
            ++b;
            continue;
        }
        const std::uint64_t offset = std::uint64_t{b} << buckets.shift;
        if (level < as_requirement(range.low + offset))
            return solved;
        const std::uint64_t top = std::min(offset | bucket_span, range.high - range.low);
        if (takes_whole(level, as_requirement(range.low + top), totals[b])) {
            solved += totals[b].tasks;
            ++b;
            continue;
        }
        if (gatherings == most_gatherings || totals[b].tasks > room)
            return -1;
        std::uint32_t end = b, size = 0;
        for (; end < buckets.count && size + totals[end].tasks <= room; ++end)
            size += totals[end].tasks;
        size = gather(first, count, buckets, b, end);
        sort_tasks(gathered, size);
        const std::uint32_t taken = take_in_order(gathered, size, level);
        solved += taken;
        if (taken < size)
            return solved;
        b = end;
        ++gatherings;
        room = std::min(most_gathered, room * 4);
    }
    return solved;
}

std::int32_t count_in_order(std::int64_t level, std::int32_t count)
{
    if (count < 1)
        return 0;
    const auto tasks = static_cast<std::uint32_t>(count);
    const Entry* first = entries + 1;
    if (std::is_sorted(first, first + tasks, key_less))
        return count_solved(level, count);
    const Key_range range = key_range(first, tasks);
    if (level < as_requirement(range.low))
        return 0;
    const std::int64_t solved = count_by_buckets(level, first, tasks, range);
    if (solved >= 0)
        return static_cast<std::int32_t>(solved);
    sort_entries(count);
    return count_solved(level, count);
}
