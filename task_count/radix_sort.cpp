// The sort of a part: the merge sort, the counting sorts of the LSD radix
// sort, and the choice between them and the rank sort; radix_sort.h tells
// their cost.

#include "radix_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

// Merges the sorted runs from[0, middle) and from[middle, end) into to[],
// the first run's task first among equal keys. No run can end within as
// many steps as the shorter has tasks left, so a stretch of that many takes
// no test for the runs' ends, only its own count: two instructions a task
// fewer. The first stretch is as long as the shorter run, which middle and
// end give in a few instructions, so every merge takes it, those of the
// runs of 4 and 8 too. Each later stretch is found from where the runs
// stand, about 12 instructions to set up, so none shorter than
// fewest_stretch is taken, as measured: on the chains of 1023, 12 counted
// 0.4 instructions a value fewer than 8 (10 to 14 alike). Past the
// stretches each step tests both ends, as a plain merge does, so that
// whatever the order a step costs no more than a plain merge's. g++ 12
// makes the choice of the run a branch (cmp; jle), which misses where the
// keys follow no pattern; a choice by a mask of the two addresses, with no
// branch, cost 22 instructions a task where a step costs 9 in a stretch
// and 11 outside one (callgrind), and the bench counts instructions.
//
// merge_sort calls it four times, for the whole pairs of runs of the first
// two passes and of the others and for the last pair of each pass, and
// g++ 12 then keeps it out of line unless told: the call and its arguments
// cost the chains of 1023 0.9 instructions a value (callgrind). Other
// compilers decide alone.
#if defined(__GNUC__)
#define ALWAYS_INLINED [[gnu::always_inline]] inline
#else
#define ALWAYS_INLINED inline
#endif
// The first stretch of every merge stays a loop, for where the compiler
// knows its count, as in the first two passes: unrolled, g++ 12 made its
// steps conditional moves, about 14 instructions a step where the branch
// takes 9, 3.2 instructions a value more on the chains of 1023
// (callgrind). g++ and clang; other compilers decide alone.
#if defined(__GNUC__)
#define STEPS_NOT_UNROLLED _Pragma("GCC unroll 1")
#else
#define STEPS_NOT_UNROLLED
#endif
ALWAYS_INLINED static void merge_runs(const Entry* from, std::uint32_t middle, std::uint32_t end, Entry* to)
{
    const Entry* left = from;
    const Entry* right = from + middle;
    const Entry* const left_end = right;
    const Entry* const right_end = from + end;
    const auto step = [&] {
        const bool take_right = right->requirement < left->requirement;
        *to++ = *(take_right ? right : left);
        right += take_right;
        left += !take_right;
    };
    STEPS_NOT_UNROLLED
    for (std::uint32_t steps = std::min(middle, end - middle); steps > 0; --steps)
        step();
    // Runs of fewer than fewest_stretch, as those of the first two passes,
    // take no later stretch.
    if (middle >= fewest_stretch)
        for (std::ptrdiff_t stretch; (stretch = std::min(left_end - left, right_end - right)) >= fewest_stretch;)
            for (; stretch > 0; --stretch)
                step();
    while (left != left_end && right != right_end)
        step();
    // One run is used up: what is left of the other, by one loop, where a
    // loop for each run cost the chains of 1023 0.4 instructions a value
    // more. std::copy called memmove, whose fixed cost on the short rests of
    // most merges, and whose byte-at-a-time copy (rep movsb) on long ones,
    // cost the chains of 1023 0.8 instructions a value more (callgrind); the
    // wide parts, whose rests are of middling length, count 5 instructions a
    // value more by the loop. Measured again with the first stretch and the
    // first two passes' known run, at 28 counts from 9 to 100,000 in six
    // orders, against the stretches among them, the merge stays 12 % or
    // more under its bound.
    const bool left_rest = left != left_end;
    const Entry* rest = left_rest ? left : right;
    const Entry* const rest_end = left_rest ? left_end : right_end;
    while (rest != rest_end)
        *to++ = *rest++;
}

// The leading digit of a key, as the merge sort counts it (radix_sort.h):
// its offset from `base` shifted right by `shift`, below 2^bits, since the
// keys lie less than 2^(bits + shift) above base (Part_keys); and a counter
// for each of its values.
struct Leading_digit {
    std::uint64_t base;
    int bits, shift;
    std::uint32_t* counts;
    std::size_t of(std::uint64_t key) const { return static_cast<std::size_t>((key - base) >> shift); }
};

// Places the tasks all[places[0, n)] in to[] by rank, how many tasks go
// before each (as in rank_sort_of), with their keys loaded once, through
// their places, and held while each of the n * (n - 1) / 2 pairs is
// compared once, for both its ranks: the merge sort's runs need no copy
// before it. Where `counted`, each task's leading digit is counted too.
template <std::uint32_t n, bool counted>
static void rank_through_places(const Entry* all, const std::uint32_t* places, Entry* to, const Leading_digit& lead)
{
    std::int64_t key[n];
    std::uint32_t rank[n];
    for (std::uint32_t i = 0; i < n; ++i) {
        key[i] = all[places[i]].requirement;
        if constexpr (counted)
            ++lead.counts[lead.of(key_of_requirement(key[i]))];
        // As if every earlier task went before it; a pair where the later
        // goes first moves one rank up and the other down, from one
        // comparison (g++ 12 compared twice for a rank counted up from 0).
        rank[i] = i;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t j = i + 1; j < n; ++j) {
            const std::uint32_t later_first = key[j] < key[i];
            rank[i] += later_first;
            rank[j] -= later_first;
        }
    for (std::uint32_t i = 0; i < n; ++i)
        to[rank[i]] = all[places[i]];
}

// Each run of merge_run of the tasks all[places[0, count)] placed by rank
// in to[], the last run maybe shorter.
template <bool counted>
static void rank_runs(const Entry* all, const std::uint32_t* places, std::uint32_t count, Entry* to,
                      const Leading_digit& lead)
{
    static_assert(merge_run == 4, "a case for each size of the last run");
    std::uint32_t i = 0;
    for (; i + merge_run <= count; i += merge_run)
        rank_through_places<merge_run, counted>(all, places + i, to + i, lead);
    switch (count - i) {
    case 1: rank_through_places<1, counted>(all, places + i, to + i, lead); break;
    case 2: rank_through_places<2, counted>(all, places + i, to + i, lead); break;
    case 3: rank_through_places<3, counted>(all, places + i, to + i, lead); break;
    default: break;
    }
}

// Merges the runs of merge_run tasks of from[0, count), each sorted (the
// last may be shorter), back and forth with to[] until one run holds them
// all; returns the array that holds it.
static Entry* merge_up(Entry* from, Entry* to, std::uint32_t count)
{
    for (std::uint32_t run = merge_run; run < count; run *= 2) {
        // The whole pairs, whose first stretch is the run, then the last
        // pair, whose second run may be short or empty. In the first two
        // passes the compiler knows the run, which takes 0.8 instructions a
        // value off the chains of 1023 in the setting up of their merges.
        std::uint32_t start = 0;
        if (run == merge_run)
            for (; count - start > 2 * merge_run; start += 2 * merge_run)
                merge_runs(from + start, merge_run, 2 * merge_run, to + start);
        else if (run == 2 * merge_run)
            for (; count - start > 4 * merge_run; start += 4 * merge_run)
                merge_runs(from + start, 2 * merge_run, 4 * merge_run, to + start);
        for (; count - start > 2 * run; start += 2 * run)
            merge_runs(from + start, run, 2 * run, to + start);
        const std::uint32_t end = count - start;
        merge_runs(from + start, std::min(run, end), end, to + start);
        std::swap(from, to);
    }
    return from;
}

// Where no leading digit holds more than always_ranked of the tasks
// from[0, count) (their counts in lead.counts), sorts them by that digit
// into to[], and then each digit's tasks by rank back into from[], at the
// same offsets, and returns true; otherwise leaves them as they stand. Each
// digit's tasks keep their order in from[], so equal keys do too.
static bool sorted_by_leading_digit(Entry* from, Entry* to, std::uint32_t count, const Leading_digit& lead)
{
    const std::uint32_t values = std::uint32_t{1} << lead.bits;
    std::uint32_t* const next = lead.counts;
    // The most in a digit first, by a loop of its own, which g++ 12 makes
    // vector code: where the test fails, no start is found in vain.
    std::int32_t most = 0;
    for (std::uint32_t v = 0; v < values; ++v)
        most = std::max(most, static_cast<std::int32_t>(next[v]));
    if (most > static_cast<std::int32_t>(always_ranked))
        return false;
    for (std::uint32_t v = 0, start = 0; v < values; ++v) {
        const std::uint32_t in_digit = next[v];
        next[v] = start;
        start += in_digit;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        to[next[lead.of(sort_key(from[i]))]++] = from[i];
    // Each next[v] is now where the tasks of digit value v end.
    for (std::uint32_t v = 0, start = 0; v < values; start = next[v++])
        rank_sort(to + start, from + start, next[v] - start);
    return true;
}

// The merge sort's tasks in order, and whether it sorted them by leading
// digit (for the tests).
struct Merged {
    const Entry* tasks;
    bool by_leading_digit;
};

// Sorts the tasks all[places[0, count)] as copies in room[0, 2 * count):
// each run of merge_run is placed by rank, through its places, in the
// second half; then, for fewest_by_leading_digit to most_by_leading_digit
// tasks, they are sorted by their leading digit where no digit holds more
// than always_ranked (radix_sort.h), or else the runs are merged back and
// forth; returns the half that holds them sorted.
static Merged merge_sort(const Entry* all, const std::uint32_t* places, std::uint32_t count, Entry* room,
                         Part_keys keys)
{
    Entry* const ranked = room + count;
    if (count < fewest_by_leading_digit || count > most_by_leading_digit) {
        rank_runs<false>(all, places, count, ranked, Leading_digit{});
        return {merge_up(ranked, room, count), false};
    }
    std::uint32_t counts[std::size_t{1} << leading_digit_bits(most_by_leading_digit)];
    const int bits = std::min(keys.width, leading_digit_bits(count));
    const Leading_digit lead{keys.lowest, bits, keys.width - bits, counts};
    std::fill_n(counts, std::size_t{1} << bits, 0);
    rank_runs<true>(all, places, count, ranked, lead);
    if (sorted_by_leading_digit(ranked, room, count, lead))
        return {ranked, true};
    return {merge_up(ranked, room, count), false};
}

// Where each digit's counters start: room for the widest digit's.
inline constexpr std::size_t digit_stride = std::size_t{1} << widest_digit;

// Counts every digit of the tasks' keys in one pass: digit d's counts at
// counters[d * digit_stride, d * digit_stride + 2^bits). With the number of
// digits known to the compiler, the loop over them is unrolled, and each
// digit's counters lie at an offset the compiler knows, which the count's
// add needs no register for.

template <int digits>
static void count_digits(const Entry* all, const std::uint32_t* places, std::uint32_t count, std::uint64_t base,
                         Sort_choice choice, std::uint32_t* counters)
{
    const std::uint32_t size = std::uint32_t{1} << choice.bits;
    const std::uint64_t mask = size - 1;
    // Cleared by a loop of its own, two counters a turn (a digit has at
    // least one bit: choose_sort takes no more digits than the width has
    // bits, so 2^bits is even): std::fill_n called memset, whose clear of a
    // 10-bit digit's 4 KiB by rep stosb callgrind counted as 4,400
    // instructions, where g++ 12 makes this loop vector stores counted as
    // about 1,000.
    for (int d = 0; d < digits; ++d)
        for (std::uint32_t *c = counters + d * digit_stride, *const end = c + size; c != end; c += 2) {
            c[0] = 0;
            c[1] = 0;
        }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Shifted by one digit at a time, by the same amount each time: a
        // shift by d digits would need an amount a digit, and g++ 12 keeps
        // those on the stack. What is left for the top digit is below
        // 2^bits, the offset being below 2^width: it needs no mask.
        std::uint64_t offset = sort_key(all[places[i]]) - base;
        for (int d = 0; d < digits - 1; ++d, offset >>= choice.bits)
            ++counters[d * digit_stride + (offset & mask)];
        ++counters[(digits - 1) * digit_stride + offset];
    }
}

// One counting sort of the places from[0, count) into to[], by the digit
// of their keys' offsets from base at `shift`, with next[] where each
// digit's tasks start; the lowest digit needs no shift (`shifted` false) and
// the top one no mask (`masked` false), 2 and 1 instructions a task fewer.
template <bool shifted, bool masked>
static void move_by_digit(const Entry* all, const std::uint32_t* from, std::uint32_t* to, std::uint32_t count,
                          std::uint64_t base, int shift, std::uint64_t mask, std::uint32_t* next)
{
    const auto digit = [&](std::uint32_t place) {
        std::uint64_t offset = sort_key(all[place]) - base;
        if constexpr (shifted)
            offset >>= shift;
        if constexpr (masked)
            offset &= mask;
        return static_cast<std::size_t>(offset);
    };
    // Two tasks a turn of the loop: half its tests and steps.
    const auto move = [&](std::uint32_t place) { to[next[digit(place)]++] = place; };
    const std::uint32_t* each = from;
    for (const std::uint32_t* const last_pair = from + (count & ~1u); each != last_pair; each += 2) {
        move(each[0]);
        move(each[1]);
    }
    if (count % 2 != 0)
        move(*each);
}

// The LSD radix sort of the places[0, count) of tasks in all[] by their
// keys, through spare[0, count); returns the array that holds them sorted.
static const std::uint32_t* radix_sort_places(const Entry* all, std::uint32_t* places, std::uint32_t* spare,
                                              std::uint32_t count, std::uint64_t base, Sort_choice choice)
{
    // On the stack: a sort touches only the counters its digits use.
    std::uint32_t counters[most_digit_counters];
    static_assert(most_digits == 6, "a case for every count of digits choose_sort chooses");
    switch (choice.digits) {
    case 0: return places;  // keys all equal
    case 1: count_digits<1>(all, places, count, base, choice, counters); break;
    case 2: count_digits<2>(all, places, count, base, choice, counters); break;
    case 3: count_digits<3>(all, places, count, base, choice, counters); break;
    case 4: count_digits<4>(all, places, count, base, choice, counters); break;
    case 5: count_digits<5>(all, places, count, base, choice, counters); break;
    default: count_digits<6>(all, places, count, base, choice, counters); break;
    }
    const std::uint32_t size = std::uint32_t{1} << choice.bits;
    const std::uint64_t mask = size - 1;
    std::uint32_t* from = places;
    std::uint32_t* to = spare;
    for (int d = 0; d < choice.digits; ++d) {
        std::uint32_t* const next = counters + d * digit_stride;
        const int shift = d * choice.bits;
        const bool top = d == choice.digits - 1;
        const std::uint64_t first_shifted = (sort_key(all[from[0]]) - base) >> shift;
        if (next[top ? first_shifted : first_shifted & mask] == count)
            continue;  // every task has the same digit: already in order by it
        // The counts become where each digit's tasks start, two counters a
        // turn (a digit has at least one bit, so an even number of them).
        for (std::uint32_t v = 0, start = 0; v < size; v += 2) {
            const std::uint32_t first = next[v], second = next[v + 1];
            next[v] = start;
            next[v + 1] = start + first;
            start += first + second;
        }
        if (d == 0)
            (top ? move_by_digit<false, false> : move_by_digit<false, true>)(all, from, to, count, base, shift, mask,
                                                                             next);
        else
            (top ? move_by_digit<true, false> : move_by_digit<true, true>)(all, from, to, count, base, shift, mask,
                                                                           next);
        std::swap(from, to);
    }
    return from;
}

Sorted_part sort_longer_part(const Entry* all, std::uint32_t* places, std::uint32_t count, Part_keys keys,
                             Part_room room)
{
    const Sort_choice choice = choose_sort(count, keys.width, room.copies.size());
    if (choice.kind == Sort_kind::radix)
        return {choice.kind, false, nullptr,
                radix_sort_places(all, places, room.spare_places, count, keys.lowest, choice)};
    // choose_sort chose a sort of copies only where the room holds them and
    // the sort's second array.
    Entry* const copied = room.copies.data();
    if (choice.kind == Sort_kind::merge) {
        const Merged merged = merge_sort(all, places, count, copied, keys);
        return {choice.kind, merged.by_leading_digit, merged.tasks, nullptr};
    }
    return {choice.kind, false, copied_and_ranked(all, places, count, copied), nullptr};
}
