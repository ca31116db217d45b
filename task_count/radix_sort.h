#pragma once
// The sort of a part's tasks by key, stable: a rank sort, a merge sort or
// an LSD radix sort, whichever costs least at worst for the number of
// tasks and the width of their keys (sort_part, choose_sort).
//
// The keys sorted lie where the caller says (Part_keys): they differ from
// a lowest key, `base`, by less than 2^width. The rank sort and the merge
// sort sort copies of the tasks; the merge sort places runs of merge_run
// tasks by their ranks, reading them through their places, then merges
// each run with the next, from one array into the other, until one run
// holds them all; or, for 64 to 256 tasks whose keys spread over the
// width it is given, sorts them by their leading digit and each digit
// value's few by rank.
// The LSD radix sort sorts the tasks' places, reading each key through its
// place: it cuts a key's offset from base into digits, lowest first, and
// runs one counting sort a digit, from one array into the other; one pass
// over the tasks finds every digit's counts, and a digit that is the same
// in every task is not sorted by.
//
// Cost, whatever the keys' pattern, in instructions (n tasks; callgrind,
// g++ 12 -O3 on x86-64; rank_cost, merge_cost and radix_cost below, which
// tell how each bound was fitted):
// - rank sort: 6 * n^2 + 34 * n, the copies included, whatever the order;
// - merge sort: n * (10 * ceil(log2(n / merge_run)) + 40) + 1000, the
//   copying included: its choice of run is a branch, so that its count
//   depends on the keys' order, and the bound lies above the dearest
//   orders measured (merge_cost tells which), its sort by leading digit
//   included;
// - LSD radix sort: n * (6 + 20 * digits) + 10 * digits * 2^bits + 1100,
//   with at most widest_digit bits a digit and at most most_digits digits;
//   its count depends on the keys only through the digits it skips.
// choose_sort picks the least of the three bounds that the room lent
// allows, for the width its caller gives, which the count knows with no
// pass over the part's tasks to find the least and the greatest of their
// keys (count.cpp): by the bounds, no task costs more than about 157
// instructions; the dearest are 4,097 tasks of keys 61 to 64 bits wide,
// too many for the count's room for copies, sorted by six digits of the
// radix sort. The count gives so many tasks a part at most 52 bits wide
// (task_storage.h), and no part it makes costs more than about 141 a task:
// 2,049 tasks of 51 to 53 bits, merged. Many tasks of narrow keys cost
// far less, and a digit that is the same in every task is counted but not
// sorted by.
// Equal keys keep their order, as the exchange sort of neighbours leaves
// them; sort_part is checked against that exchange sort
// (plain::exchange_sort) in tests/tasks_test.cpp.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "tasks.h"

inline constexpr int widest_digit = 11;
inline constexpr std::uint32_t merge_run = 4;
// The fewest steps a stretch of the merge takes (radix_sort.cpp).
inline constexpr std::ptrdiff_t fewest_stretch = 12;
// Up to this many tasks are always placed by rank, whatever their keys: a
// merge costs more.
inline constexpr std::uint32_t always_ranked = 2 * merge_run;

// Instructions a task to copy it for the rank sort (the merge sort copies
// as it ranks its runs).
inline constexpr std::uint64_t copy_cost = 10;

enum class Sort_kind : std::uint8_t { ranks, merge, radix };

// The sort, and for the radix sort `digits` digits of `bits` bits each, from
// the lowest up: digits * bits is at least the width sorted by, and, for the
// choice choose_sort returns, (digits - 1) * bits less than it.
struct Sort_choice {
    Sort_kind kind;
    int bits;
    int digits;
};

// A radix sort of keys up to 64 bits wide takes at most most_digits digits
// of up to widest_digit bits: 6 of 11 bits for 64 bits.
inline constexpr int most_digits = (64 + widest_digit - 1) / widest_digit;
inline constexpr std::size_t most_digit_counters = std::size_t{most_digits} << widest_digit;

// Merge passes over runs of merge_run: ceil(log2(count / merge_run)).
constexpr int merge_passes(std::uint32_t count)
{
    return count <= merge_run ? 0 : static_cast<int>(std::bit_width((count - 1) / merge_run));
}

// What each sort of sort_part costs at most, in instructions: the bounds
// this header states, fitted over callgrind's counts of each sort alone
// (g++ 12, -O3) at 9 to 100,000 tasks: the merge sort's on keys at random,
// falling, rising, in chains of powers of two, in the bit-reversed order
// that keeps both runs of every merge until their ends, and in an order
// built against its stretches (tests/tasks_test.cpp builds it), in which
// most steps test both runs' ends; the radix sort's for every digit count up to
// most_digits and every digit width up to widest_digit. Each bound lies at
// or above every count measured; the copying of the tasks the rank sort
// sorts is added to its bound, and the merge sort's ranking of its runs,
// which copies as it ranks, is in its own. The merge sort with its count
// by leading digit, measured at 64, 65, 100, 127 to 129, 255 and 256
// tasks, with every digit holding always_ranked tasks (the dearest sorted
// by digit), and with one digit holding one more or all the tasks (counted
// in vain, then merged), stays at or below 85 % of the bound.
constexpr std::uint64_t rank_cost(std::uint64_t n)
{
    return 6 * n * n + 24 * n + copy_cost * n;
}
constexpr std::uint64_t merge_cost(std::uint64_t n)
{
    return n * (10 * static_cast<std::uint64_t>(merge_passes(static_cast<std::uint32_t>(n))) + 40) + 1000;
}
// Fitted before the counting sorts came to move two tasks a turn, which
// took about 1.5 instructions a task a digit off: above every count measured
// since too, by about 7 % a digit on many tasks.
constexpr std::uint64_t radix_cost(std::uint64_t n, int digits, int bits)
{
    return n * (6 + 20 * static_cast<std::uint64_t>(digits)) + 10 * (std::uint64_t{1} << bits) * digits + 1100;
}

// The sort of `count` tasks of keys `width` bits wide that costs least at
// worst, as the costs above count it; the rank sort and the merge sort only
// where `room` holds twice as many copies.
constexpr Sort_choice choose_sort(std::uint32_t count, int width, std::size_t room = SIZE_MAX)
{
    Sort_choice best{Sort_kind::ranks, 0, 0};
    const bool copies_fit = 2 * std::size_t{count} <= room;
    if (count <= always_ranked && copies_fit)
        return best;
    if (width == 0)
        return {Sort_kind::radix, 0, 0};  // keys all equal: no digit, no move
    std::uint64_t least = copies_fit ? rank_cost(count) : ~std::uint64_t{0};
    if (const std::uint64_t merge = merge_cost(count); copies_fit && merge < least) {
        best = {Sort_kind::merge, 0, 0};
        least = merge;
    }
    // No radix sort costs less than its fewest digits' passes over the tasks
    // with no counters: the loop need not run where the least is below that.
    const int fewest_digits = (width + widest_digit - 1) / widest_digit;
    if (least <= radix_cost(count, fewest_digits, 0))
        return best;
    for (int digits = fewest_digits; digits <= std::min(most_digits, width); ++digits) {
        const int bits = (width + digits - 1) / digits;
        if (const std::uint64_t cost = radix_cost(count, digits, bits); cost < least) {
            least = cost;
            best = {Sort_kind::radix, bits, digits};
        }
    }
    return best;
}

// The most tasks the merge sort or the rank sort is chosen for, given the
// count's room for copies, which holds twice as many. The room decides no
// part the count makes: past most_merged tasks the costs alone choose the
// radix sort at every width up to radix_width_past_most_merged, and the
// count makes no part of so many tasks wider (task_storage.h ties the two).
// Past 5,124 tasks they choose it at every width: the merge's cost a task
// grows with their number and the radix sort's falls. Spot-checked here;
// every count up to max_tasks is checked in tests/tasks_test.cpp.
inline constexpr std::uint32_t most_merged = 4096;
inline constexpr int radix_width_past_most_merged = 60;
inline constexpr std::size_t room_for_copies = 2 * std::size_t{most_merged};
static_assert(
    [] {
        bool merged_at_most = false;
        for (int width = 0; width <= 64; ++width) {
            merged_at_most =
                merged_at_most || choose_sort(most_merged, width, room_for_copies).kind == Sort_kind::merge;
            for (const std::uint32_t count :
                 {most_merged + 1, 2 * most_merged, 8 * most_merged, std::uint32_t{max_tasks}})
                if (width <= radix_width_past_most_merged && choose_sort(count, width).kind != Sort_kind::radix)
                    return false;
        }
        return merged_at_most &&
               choose_sort(most_merged + 1, radix_width_past_most_merged + 1).kind == Sort_kind::merge &&
               choose_sort(5125, 64).kind == Sort_kind::radix && choose_sort(5124, 64).kind == Sort_kind::merge;
    }(),
    "past most_merged tasks, the costs alone choose the radix sort up to radix_width_past_most_merged bits");

// The most tasks choose_sort sorts by rank: past them the merge's bound is
// below the rank sort's, and the gap grows with their number.
inline constexpr std::uint32_t most_ranked = 15;
static_assert(
    [] {
        for (std::uint32_t count = most_ranked + 1; count <= most_merged; ++count)
            if (rank_cost(count) <= merge_cost(count))
                return false;
        return rank_cost(most_ranked) < merge_cost(most_ranked);
    }(),
    "the rank sort is chosen for at most most_ranked tasks");

// From fewest_by_leading_digit to most_by_leading_digit tasks, the merge
// sort also counts them by a leading digit of their keys as it ranks its
// runs: the top leading_digit_bits(count) bits of each key's offset from
// the part's lowest key, within the width its caller gives (Part_keys),
// 2 to 4 tasks a digit value on average. Where no digit value then holds
// more than always_ranked tasks, as where the keys spread evenly over that
// width, it sorts them by that digit, with one counting sort, and then the
// tasks of each digit value by rank, in place of the merges. The keys then
// decide one branch a digit value, which of the rank sorts to take, where
// in a merge they decide one a step, which run to take from, and that one
// misses about every other time on keys that follow no pattern. Where a
// digit value holds more (as wherever a part's keys fill few of the bits
// its band's keys set), the count is spent in vain: 4 to 6 instructions a
// task (256 down to 64 tasks: the counters' clear and test cost the same
// for every part; callgrind, the merge sort alone), less than a merge pass
// costs. Up to most_by_leading_digit tasks the merges take at most 6
// passes, so a task counted in vain costs less than one of a part of 7
// passes or more, which is not counted. Counted past that, the deep chains of 257 to 300 tasks
// with every value zero-padded to 20 digits went past 1.5 times the
// instructions a value of the climb over the whole range, the bound that
// the bench holds every input to (docs/benchmark.md).
inline constexpr std::uint32_t fewest_by_leading_digit = 64;
inline constexpr std::uint32_t most_by_leading_digit = 256;
static_assert(merge_passes(most_by_leading_digit) == 6 && merge_passes(most_by_leading_digit + 1) == 7,
              "the merge sort counts by leading digit only where its merges take at most 6 passes");
constexpr int leading_digit_bits(std::uint32_t count)
{
    return static_cast<int>(std::bit_width(count)) - 2;
}

// The loops of rank_sort_of, unrolled up to 16 turns (by g++ and clang;
// other compilers decide alone), so that with the count known they unroll
// whole: 144 instructions for 6 tasks, 251 for 8 and 909 for 15, where g++
// 12 left the loops for 6 and 8 rolled (215 and 383) and those for any
// count took 1,502 for 15 (callgrind); a part of a few tasks is the
// commonest part.
#if defined(__GNUC__)
#define RANK_LOOP_UNROLLED _Pragma("GCC unroll 16")
#else
#define RANK_LOOP_UNROLLED
#endif

// Places each task of from[0, count) in to[] by its rank: how many tasks go
// before it, those of smaller keys and those of equal keys earlier. Stable,
// and without a branch that the keys decide, so that a few tasks in any
// order cost the same, about count^2 - 3 * count / 2 comparisons: a branch that the
// keys decide would miss about once a task, which costs more than the
// comparisons it spares. Two tasks are ranked at a time, so that each key
// loaded serves two comparisons. `fixed`, when not 0, is the count, known
// to the compiler so that it unrolls the loops.
template <std::uint32_t fixed> void rank_sort_of(const Entry* from, Entry* to, std::uint32_t count)
{
    const std::uint32_t n = fixed != 0 ? fixed : count;
    std::uint32_t i = 0;
    RANK_LOOP_UNROLLED
    for (; i + 1 < n; i += 2) {
        const std::int64_t first = from[i].requirement, second = from[i + 1].requirement;
        std::uint32_t first_rank = second < first;
        std::uint32_t second_rank = 1 - first_rank;
        RANK_LOOP_UNROLLED
        for (std::uint32_t j = 0; j < i; ++j) {
            const std::int64_t key = from[j].requirement;
            first_rank += key <= first;
            second_rank += key <= second;
        }
        RANK_LOOP_UNROLLED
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
        RANK_LOOP_UNROLLED
        for (std::uint32_t j = 0; j < i; ++j)
            rank += from[j].requirement <= last;
        to[rank] = from[i];
    }
}

// rank_sort_of with the count known to the compiler up to most_ranked.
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
    case 9: rank_sort_of<9>(from, to, count); return;
    case 10: rank_sort_of<10>(from, to, count); return;
    case 11: rank_sort_of<11>(from, to, count); return;
    case 12: rank_sort_of<12>(from, to, count); return;
    case 13: rank_sort_of<13>(from, to, count); return;
    case 14: rank_sort_of<14>(from, to, count); return;
    case 15: rank_sort_of<15>(from, to, count); return;
    default: rank_sort_of<0>(from, to, count); return;
    }
}
static_assert(most_ranked == 15 && always_ranked <= most_ranked,
              "rank_sort knows every count up to most_ranked, fewer than the 16 turns RANK_LOOP_UNROLLED unrolls");

// Copies the tasks all[places[0, count)] to room[0, count) and places them
// by rank in room[count, 2 * count); returns where they stand sorted.
inline const Entry* copied_and_ranked(const Entry* all, const std::uint32_t* places, std::uint32_t count, Entry* room)
{
    for (std::uint32_t i = 0; i < count; ++i)
        room[i] = all[places[i]];
    rank_sort(room, room + count, count);
    return room + count;
}

// Where a part is sorted: copies of its tasks sorted by rank or merged, and
// the sort's second array after them (the count lends room for
// 2 * most_merged); and the second array of its places sorted by digits,
// room for as many places as the part holds.
struct Part_room {
    std::span<Entry> copies;
    std::uint32_t* spare_places;
};

// The keys a part's tasks can have: from `lowest`, less than 2^width above
// it, as the count gives them (count.cpp): the part's span's lowest key,
// and a width that its keys' offsets from it all fit in. The radix sort takes
// its top digit with no mask, and the merge sort its leading digit, so both
// rely on the width: a key beyond it would count outside the counters.
struct Part_keys {
    std::uint64_t lowest;
    int width;
};

// A part sorted: the sort chosen and whether the merge sort sorted it by
// leading digit (for the tests; which of the two pointers is null already
// tells the walk where the order is), and its tasks in order, as copies
// (`tasks`) or as places in the tasks (`places`).
struct Sorted_part {
    Sort_kind kind;
    bool by_leading_digit;
    const Entry* tasks;
    const std::uint32_t* places;
};

// Sorts the tasks all[places[0, count)], whose keys lie in `keys`, stably
// by key, by the sort that choose_sort chooses for their number and
// keys.width: by rank or merged as copies in room.copies, or by digits of
// their keys' offsets from keys.lowest, through their places, in places[]
// and room.spare_places. A part of a few tasks, as most are, is sorted
// here, inline; a longer one in radix_sort.cpp, so that a part of a few
// pays nothing for the frames of the other sorts.
Sorted_part sort_longer_part(const Entry* all, std::uint32_t* places, std::uint32_t count, Part_keys keys,
                             Part_room room);
inline Sorted_part sort_part(const Entry* all, std::uint32_t* places, std::uint32_t count, Part_keys keys,
                             Part_room room)
{
    if (count > always_ranked || 2 * std::size_t{count} > room.copies.size())
        return sort_longer_part(all, places, count, keys, room);
    return {Sort_kind::ranks, false, copied_and_ranked(all, places, count, room.copies.data()), nullptr};
}
