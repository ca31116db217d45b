// The count of tasks taken, from tasks in file order.
//
// Terms, each with this one meaning:
// - key: a requirement as an unsigned 64-bit number in the same order.
// - range: the keys from the least to the greatest.
// - band: one of up to Bands::max_count equal spans of the range; every key
//   of a band is below every key of the next.
// - place: where a task stands in entries, 1 to count.
// - record: a task's key beside its reward, copied to be sorted.
// - digit: a run of bits of a key's offset within its band, what one
//   counting sort of the radix sort orders by.
// - level: the starting level, then the level after the tasks taken so far.
// - magnitudes: the sum of the absolute values of a band's rewards.
// - unreached: a band whose least key lies above the level it starts at;
//   the count ends there.
// - taken whole: a band that no order of its tasks could stop: the level
//   reaches its greatest key and can neither fall below it nor pass the
//   greatest 64-bit value on the way.
// - looked into: a band neither unreached nor taken whole.
//
// The count takes the tasks in order of key until one is out of reach, and
// sorts only the tasks of the bands it looks into:
//
// 1. add_up_bands: one pass counts each band's tasks and sums their rewards
//    and magnitudes.
// 2. plan_bands: the level each band starts at is known before any task is
//    ordered, since it is a sum modulo 2^64, alike in any order. From it the
//    plan finds the first band unreached and marks each band before it taken
//    whole or looked into.
// 3. gather: where any band is looked into, one pass writes the places of
//    its tasks together, band by band, in file order.
// 4. The walk, band by band: one taken whole adds its sums; one looked into
//    has its records copied, sorted (radix_sort.h) and taken one by one
//    until one is out of reach.
//
// Cost, whatever the input: two passes over the tasks, then a copy and the
// sort of the records of each band looked into, as radix_sort.h bounds it;
// the bands' keys differ in their lowest Bands::shift bits only. Checked
// against the exchange sort of neighbours and the one-by-one count in
// tests/tasks_test.cpp; docs/how-it-works.md tells why it is built so.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "radix_sort.h"
#include "task_storage.h"
#include "tasks.h"

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

static void add_up_bands(std::uint32_t count, const Bands& cut)
{
    std::fill_n(bands, cut.count, Band{});
    for (std::uint32_t i = 1; i <= count; ++i) {
        Band& band = bands[cut.of(sort_key(entries[i]))];
        ++band.size;
        const std::int64_t reward = entries[i].reward;
        // A choice g++ makes a conditional move, not a branch: the rewards'
        // signs follow no pattern a branch could learn.
        const std::uint64_t magnitude =
            reward < 0 ? 0 - static_cast<std::uint64_t>(reward) : static_cast<std::uint64_t>(reward);
        band.magnitudes = add_held(band.magnitudes, magnitude);
        band.net += static_cast<std::uint64_t>(reward);
    }
}

// Whether the level takes every task of a band whose greatest key is that of
// `highest`, whatever their order: on the way it can neither fall below
// `highest` nor rise past the greatest 64-bit value, so it never wraps. A
// sufficient test, not an exact one: while the magnitudes are below 2^63
// they bound the net, so the sum of the gains and that of the losses follow
// from the two.
static bool takes_whole(std::int64_t level, std::int64_t highest, const Band& band)
{
    if (band.magnitudes > static_cast<std::uint64_t>(INT64_MAX) || level < highest)
        return false;
    const std::uint64_t gains = (band.magnitudes + band.net) / 2;
    const std::uint64_t losses = (band.magnitudes - band.net) / 2;
    const std::uint64_t slack_down = static_cast<std::uint64_t>(level) - static_cast<std::uint64_t>(highest);
    const std::uint64_t slack_up = static_cast<std::uint64_t>(INT64_MAX) - static_cast<std::uint64_t>(level);
    return losses <= slack_down && gains <= slack_up;
}

// What the plan finds: the first band unreached (cut.count when there is
// none), how many tasks the bands looked into hold, and the least and the
// greatest key those bands can hold.
struct Plan {
    std::uint32_t unreached = 0, looked = 0;
    std::uint64_t low = ~std::uint64_t{0}, high = 0;
};

// Marks the bands the walk looks into, from the starting level.
static Plan plan_bands(std::int64_t level, const Bands& cut)
{
    Plan plan;
    for (std::uint32_t b = 0; b < cut.count; ++b) {
        Band& band = bands[b];
        if (band.size == 0)
            continue;
        if (level < requirement_of_key(cut.lowest(b))) {
            plan.unreached = b;
            return plan;
        }
        band.looked_into = !takes_whole(level, requirement_of_key(cut.highest(b)), band);
        if (band.looked_into) {
            plan.looked += band.size;
            plan.low = std::min(plan.low, cut.lowest(b));
            plan.high = cut.highest(b);
        }
        level = add_wrapping(level, static_cast<std::int64_t>(band.net));
    }
    plan.unreached = cut.count;
    return plan;
}

// Copies the tasks of the bands looked into together, in file order, and
// sorts them; returns the array that holds them sorted. The copy has no
// branch: every task is written, and the next one goes past it only if its
// band is looked into, which is as random as the file's order.
static const Entry* sort_looked_into(std::uint32_t count, const Bands& cut, const Plan& plan)
{
    std::uint32_t looked = 0;
    for (std::uint32_t i = 1; i <= count; ++i) {
        looked_into[looked] = entries[i];
        looked += bands[cut.of(sort_key(entries[i]))].looked_into;
    }
    // The entries are copied: they serve as the sort's second array.
    return radix_sort(looked_into, entries + 1, looked, plan.low, static_cast<int>(std::bit_width(plan.high - plan.low)),
                      digit_counters);
}

std::int32_t count_taken_in_order(std::int64_t level, std::int32_t count, const Key_range& keys)
{
    if (count < 1 || keys.sorted)
        return count_taken_as_they_stand(level, count);
    const auto total = static_cast<std::uint32_t>(count);
    const Bands cut(keys, static_cast<int>(std::bit_width(std::max(1u, total >> band_tasks_bits))));
    add_up_bands(total, cut);
    const Plan plan = plan_bands(level, cut);
    const Entry* sorted = plan.looked > 0 ? sort_looked_into(total, cut, plan) : nullptr;

    std::uint32_t solved = 0;
    for (std::uint32_t b = 0; b < plan.unreached; ++b) {
        const Band& band = bands[b];
        if (!band.looked_into) {
            solved += band.size;
            level = add_wrapping(level, static_cast<std::int64_t>(band.net));
            continue;
        }
        // The sorted tasks stand band after band.
        const std::uint32_t taken = take_sorted(sorted, band.size, level);
        solved += taken;
        if (taken < band.size)
            break;
        sorted += band.size;
    }
    return static_cast<std::int32_t>(solved);
}
