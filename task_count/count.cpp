// The count of tasks taken, from tasks in file order.
//
// The count takes the tasks in order of requirement until one is out of
// reach, and puts in order only the tasks it looks into. It cuts the range of
// the requirements into bands, at most one per 32 tasks and at most 512, and
// each band into up to 32 parts:
//
// 1. add_up_bands: one pass counts each part's tasks and sums each band's
//    rewards.
// 2. plan: the level before each band is known before any task is ordered,
//    since it is a sum modulo 2^64, alike in any order. A band that level
//    cannot reach ends the count; a band that no order of its tasks could
//    stop (takes_whole) is taken whole; every other band is looked into, and
//    each of its parts gets a slice of `places`.
// 3. gather: where any band is looked into, one pass writes the places of
//    the tasks looked into to their parts' slices of `places`, in file order,
//    and those of the others past them, over each other.
// 4. The walk: a band taken whole adds its sums; a band looked into has each
//    part ordered and taken task by task (take_part) until one is out of
//    reach.
//
// Cost: two passes over the tasks, then the sort of what is looked into.
// Checked against the exchange sort of neighbours and the one-by-one count
// in tests/tasks_test.cpp. docs/how-it-works.md tells why it is built so.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <utility>

#include "task_storage.h"
#include "tasks.h"

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

// The bands and their parts: the parts cut the same range 1 << part_bits
// times finer, or as finely as the keys go.
struct Band_plan {
    Band_slices bands;
    Part_slices parts;
    int parts_per_band_bits;

    Band_plan(const Key_range& keys, int bits)
        : bands(keys, bits),
          parts(keys, bits + part_bits),
          parts_per_band_bits(bands.shift - parts.shift)
    {
    }

    std::uint32_t band_of_part(std::uint32_t part) const { return part >> parts_per_band_bits; }
    // Band b's parts are [first_part(b), end_part(b)).
    std::uint32_t first_part(std::uint32_t b) const { return b << parts_per_band_bits; }
    std::uint32_t end_part(std::uint32_t b) const { return std::min((b + 1) << parts_per_band_bits, parts.count); }
};

static void add_up_bands(std::uint32_t count, const Band_plan& plan)
{
    std::fill_n(bands, plan.bands.count, Band{});
    std::fill_n(part_fill, plan.parts.count, 0);
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint32_t p = plan.parts.of(sort_key(entries[i]));
        ++part_fill[p];
        Band& band = bands[plan.band_of_part(p)];
        const std::int64_t reward = entries[i].reward;
        // A choice g++ makes a conditional move, not a branch: the rewards'
        // signs follow no pattern a branch could learn.
        const std::uint64_t magnitude =
            reward < 0 ? 0 - static_cast<std::uint64_t>(reward) : static_cast<std::uint64_t>(reward);
        band.magnitudes = add_held(band.magnitudes, magnitude);
        band.net += static_cast<std::uint64_t>(reward);
    }
}

// Whether the level takes every task of a band whose requirements are at
// most `highest`, whatever their order: on the way it can neither fall below
// `highest` nor rise past the greatest 64-bit value, so it never wraps. A
// sufficient test, not an exact one: below 2^63 the magnitudes bound the
// net, so the sum of the gains and that of the losses follow from the two.
static bool takes_whole(std::int64_t level, std::int64_t highest, const Band& band)
{
    if (band.magnitudes > static_cast<std::uint64_t>(INT64_MAX) || level < highest)
        return false;
    const std::uint64_t gains = (band.magnitudes + band.net) / 2;
    const std::uint64_t losses = (band.magnitudes - band.net) / 2;
    const std::uint64_t room_down = static_cast<std::uint64_t>(level) - static_cast<std::uint64_t>(highest);
    const std::uint64_t room_up = static_cast<std::uint64_t>(INT64_MAX) - static_cast<std::uint64_t>(level);
    return losses <= room_down && gains <= room_up;
}

// Marks the bands the walk looks into, from the starting level, and gives
// each part of them its slice of places, in band order; returns the band the
// walk cannot reach (plan.bands.count when it reaches them all) and, in
// `looked`, how many places the slices hold.
static std::uint32_t plan_bands(std::int64_t level, const Band_plan& plan, std::uint32_t& looked)
{
    looked = 0;
    for (std::uint32_t b = 0; b < plan.bands.count; ++b) {
        Band& band = bands[b];
        band.size = std::accumulate(part_fill + plan.first_part(b), part_fill + plan.end_part(b), 0u);
        if (band.size == 0)
            continue;
        if (level < requirement_of_key(plan.bands.lowest(b)))
            return b;
        band.looked_into = !takes_whole(level, requirement_of_key(plan.bands.highest(b)), band);
        if (band.looked_into)
            for (std::uint32_t p = plan.first_part(b); p < plan.end_part(b); ++p)
                looked += std::exchange(part_fill[p], looked);
        level = add_wrapping(level, static_cast<std::int64_t>(band.net));
    }
    return plan.bands.count;
}

// Writes the place of every task, in file order: those of the bands looked
// into to their parts' slices. Without a test on the task: which ones the
// walk looks into is as random as the file's order. The parts of the other
// bands all write from `looked` on, over each other, where nothing reads
// them: at most as many places as the largest of them holds, so a run that
// looks into few tasks touches few fresh pages.
static void gather(std::uint32_t count, const Band_plan& plan, std::uint32_t unreached, std::uint32_t looked)
{
    for (std::uint32_t b = 0; b < plan.bands.count; ++b)
        if (b >= unreached || !bands[b].looked_into)
            std::fill(part_fill + plan.first_part(b), part_fill + plan.end_part(b), looked);
    for (std::uint32_t i = 1; i <= count; ++i)
        places[part_fill[plan.parts.of(sort_key(entries[i]))]++] = i;
}

std::int32_t count_taken_in_order(std::int64_t level, std::int32_t count, const Key_range& keys)
{
    if (count < 1 || keys.sorted)
        return count_taken_as_they_stand(level, count);
    const auto total = static_cast<std::uint32_t>(count);
    const Band_plan plan(keys, static_cast<int>(std::bit_width(std::max(1u, total >> band_tasks_bits))));
    add_up_bands(total, plan);
    std::uint32_t looked = 0;
    const std::uint32_t unreached = plan_bands(level, plan, looked);
    if (looked > 0)
        gather(total, plan, unreached, looked);

    std::uint32_t solved = 0;
    for (std::uint32_t b = 0, slice = 0; b < unreached; ++b) {
        const Band& band = bands[b];
        if (!band.looked_into) {
            solved += band.size;
            level = add_wrapping(level, static_cast<std::int64_t>(band.net));
            continue;
        }
        // Each part's slice now ends where its next free place is.
        for (std::uint32_t p = plan.first_part(b), from = slice; p < plan.end_part(b); from = part_fill[p++]) {
            const std::uint32_t size = part_fill[p] - from;
            const std::uint32_t taken = take_part(places + from, size, level);
            solved += taken;
            if (taken < size)
                return static_cast<std::int32_t>(solved);
        }
        slice += band.size;
    }
    return static_cast<std::int32_t>(solved);
}
