#pragma once
// A stable sort of tasks by key: a rank sort, a merge sort or an LSD radix
// sort, whichever costs least at worst for the number of tasks and the width
// of their keys.
//
// The keys sorted differ from `base`, the least, by less than 2^width. The
// LSD radix sort, of tasks or of their places, cuts that offset into
// digits, lowest first, and runs one counting sort a digit, from one array
// into the other; one pass over the
// tasks finds every digit's counts, and a digit that is the same in every
// task is not sorted by. The merge sort sorts runs of merge_run tasks by
// their ranks, then merges each run with the next, from one array into the
// other, until one run holds them all.
//
// Cost, whatever the keys' pattern, in instructions as measured on x86-64
// (sort_plan picks the least of the three at worst):
// - rank sort: 3.5 * count^2, whatever their order;
// - merge sort: at most count * (12 * ceil(log2(count / merge_run)) + 16);
// - LSD radix sort: digits * (20 * count + 4 * 2^bits), with at most
//   widest_digit bits a digit, so at most 6 digits for 64 bits.
// So no task costs more than about 130 instructions, wherever the keys
// lie: the dearest are a few hundred to a few thousand tasks of keys 50 to
// 64 bits wide. Many tasks in a narrow range cost far less. Stable: equal
// keys keep their order, as the exchange sort of neighbours leaves them.
// Each is checked against that exchange sort (plain::exchange_sort) in
// tests/tasks_test.cpp.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tasks.h"

inline constexpr int widest_digit = 11;
inline constexpr std::uint32_t merge_run = 4;
// Up to this many tasks are always placed by rank, whatever their keys: a
// merge costs more.
inline constexpr std::uint32_t always_ranked = 2 * merge_run;

enum class Sort_kind { ranks, merge, radix };

// The sort, and for the radix sort `digits` digits of `bits` bits each, from
// the lowest up: digits * bits is at least the width sorted by, and
// (digits - 1) * bits less than it.
struct Sort_plan {
    Sort_kind kind;
    int bits;
    int digits;
};

// The most counters a radix sort keeps, digits << bits over every width up
// to 64 and every digit of up to widest_digit bits: 6 digits of 11 bits.
inline constexpr std::size_t most_digit_counters = std::size_t{6} << widest_digit;
static_assert([] {
    std::size_t most = 0;
    for (int bits = 1; bits <= widest_digit; ++bits)
        most = std::max(most, static_cast<std::size_t>(63 / bits + 1) << bits);
    return most;
}() == most_digit_counters);

// Merge passes over runs of merge_run: ceil(log2(count / merge_run)).
constexpr int merge_passes(std::uint32_t count)
{
    return count <= merge_run ? 0 : static_cast<int>(std::bit_width((count - 1) / merge_run));
}

// The sort of `count` tasks of keys `width` bits wide that costs least at
// worst, as the header counts it.
constexpr Sort_plan sort_plan(std::uint32_t count, int width)
{
    const std::uint64_t n = count;
    if (width == 0)
        return {Sort_kind::radix, 0, 0};  // keys all equal: no digit, no move
    Sort_plan best{Sort_kind::ranks, 0, 0};
    std::uint64_t least = 7 * n * n / 2;
    if (count <= always_ranked)
        return best;
    if (const std::uint64_t merge = n * (12 * static_cast<std::uint64_t>(merge_passes(count)) + 16); merge < least) {
        best = {Sort_kind::merge, 0, 0};
        least = merge;
    }
    for (int bits = widest_digit; bits >= 1; --bits) {
        const int digits = (width + bits - 1) / bits;
        const std::uint64_t cost = static_cast<std::uint64_t>(digits) * (20 * n + 4 * (std::uint64_t{1} << bits));
        if (cost < least) {
            least = cost;
            best = {Sort_kind::radix, (width + digits - 1) / digits, digits};
        }
    }
    return best;
}

// The most tasks the merge sort or the rank sort is chosen for, at any
// width: a caller that copies them needs room for no more. Past them the
// radix sort costs less, and the more so the more tasks: the merge's cost a
// task grows with their number, the radix sort's falls.
inline constexpr std::uint32_t most_merged = 3072;
static_assert(
    [] {
        bool merged_at_most = false;
        for (int width = 0; width <= 64; ++width) {
            merged_at_most = merged_at_most || sort_plan(most_merged, width).kind == Sort_kind::merge;
            for (const std::uint32_t count : {most_merged + 1, 2 * most_merged, 8 * most_merged, 64 * most_merged})
                if (sort_plan(count, width).kind != Sort_kind::radix)
                    return false;
        }
        return merged_at_most;
    }(),
    "past most_merged tasks, the radix sort is chosen at any width");

// Places each task of from[0, count) in to[] by its rank: how many tasks go
// before it, those of smaller keys and those of equal keys earlier. Stable,
// and without a branch that the keys decide, so that a few tasks in any
// order cost the same, count * (count - 1) comparisons: a branch that the
// keys decide would miss about once a task, which costs more than the
// comparisons it spares. Two tasks are ranked at a time, so that each key
// loaded serves two comparisons. `fixed`, when not 0, is the count, known
// to the compiler so that it unrolls the loops.
template <std::uint32_t fixed> void rank_sort_of(const Entry* from, Entry* to, std::uint32_t count)
{
    const std::uint32_t n = fixed != 0 ? fixed : count;
    std::uint32_t i = 0;
    for (; i + 1 < n; i += 2) {
        const std::int64_t first = from[i].requirement, second = from[i + 1].requirement;
        std::uint32_t first_rank = second < first;
        std::uint32_t second_rank = 1 - first_rank;
        for (std::uint32_t j = 0; j < i; ++j) {
            const std::int64_t key = from[j].requirement;
            first_rank += key <= first;
            second_rank += key <= second;
        }
        for (std::uint32_t j = i + 2; j < n; ++j) {
            const std::int64_t key = from[j].requirement;
            first_rank += key < first;
            second_rank += key < second;
        }
        to[first_rank] = from[i];
        to[second_rank] = from[i + 1];
    }
    if (i < n) {
        // The last of an odd count: every other task stands before it.
        const std::int64_t last = from[i].requirement;
        std::uint32_t rank = 0;
        for (std::uint32_t j = 0; j < i; ++j)
            rank += from[j].requirement <= last;
        to[rank] = from[i];
    }
}

// rank_sort_of with the count known to the compiler up to always_ranked.
inline void rank_sort(const Entry* from, Entry* to, std::uint32_t count)
{
    switch (count) {
    case 0: return;
    case 1: to[0] = from[0]; return;
    case 2: rank_sort_of<2>(from, to, count); return;
    case 3: rank_sort_of<3>(from, to, count); return;
    case 4: rank_sort_of<4>(from, to, count); return;
    case 5: rank_sort_of<5>(from, to, count); return;
    case 6: rank_sort_of<6>(from, to, count); return;
    case 7: rank_sort_of<7>(from, to, count); return;
    case 8: rank_sort_of<8>(from, to, count); return;
    default: rank_sort_of<0>(from, to, count); return;
    }
}
static_assert(always_ranked == 8, "rank_sort knows every count up to always_ranked");

// The merge sort and the LSD radix sort of tasks[0, count) through
// spare[0, count), in radix_sort.cpp, apart from the rank sort so that a
// sort of a few tasks pays nothing for their frames; each returns the
// array that holds the tasks sorted.
const Entry* merge_sort(Entry* tasks, Entry* spare, std::uint32_t count);
const Entry* lsd_radix_sort(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, Sort_plan plan);
// The same of the tasks all[places[0, count)], by their places, through
// spare[0, count): the places are sorted, not the tasks, so that a sort of
// many needs 4 bytes a task more, not 32. Returns the array that holds the
// places sorted, places or spare.
const std::uint32_t* lsd_radix_sort_places(const Entry* all, std::uint32_t* places, std::uint32_t* spare,
                                           std::uint32_t count, std::uint64_t base, Sort_plan plan);

// Sorts tasks[0, count), whose keys less base are below 2^width (width at
// most 64), stably by key, through spare[0, count); returns the array that
// holds them sorted, tasks or spare.
inline const Entry* sort_tasks(Entry* tasks, Entry* spare, std::uint32_t count, std::uint64_t base, int width)
{
    const Sort_plan plan = sort_plan(count, width);
    switch (plan.kind) {
    case Sort_kind::ranks: rank_sort(tasks, spare, count); return spare;
    case Sort_kind::merge: return merge_sort(tasks, spare, count);
    case Sort_kind::radix: break;
    }
    return lsd_radix_sort(tasks, spare, count, base, plan);
}
