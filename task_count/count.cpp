// The count of tasks taken, from tasks in file order.
//
// Terms, each with this one meaning:
// - level: the starting level, then the level after the tasks taken so far;
//   in the plan, the level a band starts at were every band before it
//   taken.
// - key: a requirement as an unsigned 64-bit number in the same order.
// - range: the keys from the least to the greatest of all the tasks; its
//   width, the bit width of the greatest less the least.
// - span: one of the equal intervals that the leading bits of a key's
//   offset from the least key cut the range into (keys.h); every key of a
//   span is below every key of the next. A span's lowest and highest keys
//   are the least and the greatest it can hold, whether or not a task has
//   them.
// - part: a span of the range, at most Part_spans::max_count of them; the
//   walk sorts a part's tasks when it reaches it.
// - band: 2^part_bits parts side by side (the last band may hold fewer),
//   at most Band_spans::max_count bands; the plan decides how the walk
//   takes each.
// - place: where a task stands in entries, 1 to count.
// - share: the slots of places[] that the gather fills with the places of
//   one part's tasks; the shares of the parts looked into lie one after
//   another, in band order.
// - digit: a few bits of a key's offset from the lowest key of its part's
//   span, what one counting sort of the radix sort orders by
//   (radix_sort.h).
// - unreached: a band with tasks whose span's lowest key lies above the
//   level it starts at; the count ends there.
// - taken whole: a band that no order of its tasks could stop, since the
//   level reaches its span's highest key and can neither fall below it nor
//   pass the greatest level, INT64_MAX, on the way.
// - looked into: a band neither unreached nor taken whole.
//
// The count takes the tasks in order of key until one is out of reach, and
// sorts only the parts it reaches of the bands it looks into:
//
// 1. add_up_bands: one pass counts each part's tasks and, for each band,
//    sums its rewards (their net sum, wrapping) and their magnitudes (the
//    sum of their absolute values, saturated at unknown_sum, 2^64 - 1), and
//    ors its keys' offsets from the least key (offsets_or).
// 2. plan_bands: the level each band starts at is known before any task is
//    ordered, since it is a sum modulo 2^64, alike in any order. From it the
//    plan finds the first band unreached, marks each band before it taken
//    whole or looked into, and gives each part of those looked into its
//    share.
// 3. gather: where any band is looked into, one pass writes the places of
//    their tasks to their parts' shares, in file order.
// 4. The walk, band by band: one taken whole adds its net sum; one looked
//    into has each part's tasks sorted (sort_part, radix_sort.h: as copies,
//    or by their places) and taken one by one, until one is out of reach.
//
// Cost, whatever the input: two passes over the tasks, then, for each part
// reached, its sort, chosen by how many low bits its keys can differ in
// (up to the highest that its band's offsets_or sets below the parts'
// shift), which radix_sort.h
// bounds whatever their keys (about 141 instructions a task at most for any
// part the count makes), and the taking of its tasks.
// Checked against the exchange sort of neighbours and the one-by-one count
// in tests/tasks_test.cpp; docs/how-it-works.md tells why it is built so.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

#include "radix_sort.h"
#include "task_storage.h"
#include "tasks.h"

// The two passes over every task are kept out of count_taken_in_order (by
// g++ and clang; other compilers decide alone), so that their loops get
// registers of their own: inlined there, g++ 12 loads
// the storage's address again in each loop, an instruction a task more
// (callgrind).
#if defined(__GNUC__)
#define NEVER_INLINED [[gnu::noinline]]
#else
#define NEVER_INLINED
#endif

static std::uint64_t add_held(std::uint64_t sum, std::uint64_t value)
{
    const std::uint64_t total = sum + value;
    return total < sum ? unknown_sum : total;
}

// The parts, and the bands they make 2^part_bits at a time. A task's band
// is found from its part's number, by a shift by the constant part_bits,
// not from its key by the bands' own shift, which is a variable amount: 1
// instruction a value fewer on every count (callgrind).
struct Cut {
    Part_spans parts;  // before the bands, which are made of them
    Band_spans bands;

    // The parts of `count` tasks are cut by part_bits more bits than the bit
    // width of count >> band_tasks_bits, and that width is at least 1: the
    // parts' shift is at most 64 - 1 - part_bits, and the bands' below 64.
    Cut(const Key_range& keys, std::uint32_t count)
        : parts(keys, static_cast<int>(std::bit_width(std::max(1u, count >> band_tasks_bits))) + part_bits),
          bands(parts)
    {
    }

    static std::size_t band_of_part(std::size_t part) { return part >> part_bits; }
    // Band b's parts are [first_part(b), end_part(b)).
    static std::uint32_t first_part(std::uint32_t b) { return b << part_bits; }
    std::uint32_t end_part(std::uint32_t b) const { return std::min((b + 1) << part_bits, parts.count); }
};

NEVER_INLINED static void add_up_bands(std::uint32_t count, const Cut& cut)
{
    std::fill_n(bands, cut.bands.count, Band{});
    std::fill_n(part_size, cut.parts.count, 0);
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::uint64_t offset = cut.parts.offset_of(sort_key(entries[i]));
        const std::size_t p = cut.parts.of_offset(offset);
        ++part_size[p];
        Band& band = bands[Cut::band_of_part(p)];
        band.offsets_or |= offset;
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
// `highest` nor rise past INT64_MAX, so it never wraps. A
// sufficient test, not an exact one: while the magnitudes are below 2^63
// they bound the net, so the sum of the gains and that of the losses follow
// from the two. The slack is how far the level may fall before it is below
// `highest` (down) or rise before it passes the greatest value (up).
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

// Marks the bands the walk looks into, from the starting level, and gives
// each part of them its share, in band order; returns the first band
// unreached (cut.bands.count when there is none) and, in `looked`, how many
// slots the shares hold.
static std::uint32_t plan_bands(std::int64_t level, const Cut& cut, std::uint32_t& looked)
{
    looked = 0;
    for (std::uint32_t b = 0; b < cut.bands.count; ++b) {
        Band& band = bands[b];
        band.size = std::accumulate(part_size + cut.first_part(b), part_size + cut.end_part(b), 0u);
        if (band.size == 0)
            continue;
        if (level < requirement_of_key(cut.bands.lowest(b)))
            return b;
        band.looked_into = !takes_whole(level, requirement_of_key(cut.bands.highest(b)), band);
        if (band.looked_into)
            for (std::uint32_t p = cut.first_part(b); p < cut.end_part(b); ++p) {
                const std::uint32_t size = part_size[p];
                share_end[p] = looked;
                looked += size;
            }
        level = add_wrapping(level, static_cast<std::int64_t>(band.net));
    }
    return cut.bands.count;
}

// Writes the place of every task, in file order: those of the bands looked
// into to their parts' shares, share_end[p] moving to each part's next
// slot, so that once done it is where the part's share ends. It writes every
// task without testing which band it is in: that test would follow the
// file's order and be a branch mispredicted about half the time. The parts
// of the other bands, those taken whole and every band from `unreached`, the
// first unreached, on, all write from `looked` on, over each other, where
// nothing reads them: at most as many places as the largest of them holds,
// so a count that looks into few tasks touches few fresh pages.
NEVER_INLINED static void gather(std::uint32_t count, const Cut& cut, std::uint32_t looked, std::uint32_t unreached)
{
    for (std::uint32_t b = 0; b < unreached; ++b)
        if (!bands[b].looked_into)
            std::fill(share_end + cut.first_part(b), share_end + cut.end_part(b), looked);
    // The parts from the first band unreached on, in one fill.
    const std::uint32_t rest = unreached < cut.bands.count ? cut.first_part(unreached) : cut.parts.count;
    std::fill(share_end + rest, share_end + cut.parts.count, looked);
    // A copy, which no store to places[] or share_end[] can change: read
    // through `cut`, the least key and the shift are loaded again for every
    // task.
    const Part_spans parts = cut.parts;
    for (std::uint32_t i = 1; i <= count; ++i)
        places[share_end[parts.of(sort_key(entries[i]))]++] = i;
}

// Sorts the tasks of a part, at places[from, end), whose keys lie in
// `keys` (sort_part), and takes them while the level reaches them; returns
// how many it took.
static std::uint32_t take_part(Part_keys keys, std::uint32_t from, std::uint32_t end, std::int64_t& level)
{
    const std::uint32_t size = end - from;
    const Sorted_part sorted = sort_part(entries, places + from, size, keys, Part_room{copies, spare_places});
    if (sorted.tasks != nullptr)
        return take_sorted(sorted.tasks, size, level);
    return take_in_order(size, level,
                         [order = sorted.places](std::uint32_t i) -> const Entry& { return entries[order[i]]; });
}

std::int32_t count_taken_in_order(std::int64_t level, std::int32_t count, const Key_range& keys)
{
    if (count < 1 || keys.sorted)
        return count_taken_as_they_stand(level, count);
    const auto n = static_cast<std::uint32_t>(count);
    const Cut cut(keys, n);
    add_up_bands(n, cut);
    std::uint32_t looked = 0;
    const std::uint32_t unreached = plan_bands(level, cut, looked);
    if (looked > 0)
        gather(n, cut, looked, unreached);

    // The shares of the bands looked into follow one another and bands taken
    // whole have none, so `from` runs on from band to band.
    const std::uint64_t below_part_shift = (std::uint64_t{1} << cut.parts.shift) - 1;
    std::uint32_t taken = 0;
    for (std::uint32_t b = 0, from = 0; b < unreached; ++b) {
        const Band& band = bands[b];
        if (!band.looked_into) {
            taken += band.size;
            level = add_wrapping(level, static_cast<std::int64_t>(band.net));
            continue;
        }
        // Every part's keys lie less than 2^shift above its lowest key, and
        // differ from it only in the bits below the shift that its band's
        // offsets set: on the clustered input of the bench, whose keys fill
        // 20 bits of a part 43 bits wide, the radix sort then takes two
        // digits where it took four (3.6 instructions a value fewer, for 1.0
        // more on every count to or the offsets and find the width).
        const int width = static_cast<int>(std::bit_width(band.offsets_or & below_part_shift));
        static_assert(Part_spans::max_count == Band_spans::max_count << part_bits,
                      "the bands are made of 2^part_bits parts each, as Cut numbers them");
        for (std::uint32_t p = cut.first_part(b); p < cut.end_part(b); from = share_end[p++]) {
            // A part with no task has nothing to sort or take: where a band
            // holds a few parts' tasks, as on the deep chains, the call to
            // sort and take each empty part had cost about 40 instructions,
            // 0.6 to 2.7 a value; on the climbs, the test costs 0.2.
            if (share_end[p] == from)
                continue;
            const std::uint32_t taken_of_part =
                take_part(Part_keys{cut.parts.lowest(p), width}, from, share_end[p], level);
            taken += taken_of_part;
            if (taken_of_part < share_end[p] - from)
                return static_cast<std::int32_t>(taken);
        }
    }
    return static_cast<std::int32_t>(taken);
}
