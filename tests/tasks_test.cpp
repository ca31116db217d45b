// task_count's sort and counts (tasks.*, count.cpp, radix_sort.h) against
// the plain exchange sort of neighbours and the one-by-one count.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "checks/count_edges.h"
#include "radix_sort.h"
#include "task_runs.h"
#include "task_storage.h"
#include "tasks.h"

namespace {

std::uint32_t reverse_bits(std::uint32_t v)
{
    std::uint32_t r = 0;
    for (int b = 0; b < 32; ++b)
        r |= (v >> b & 1) << (31 - b);
    return r;
}

// The key range of entries 1..count, as the reader finds it.
Key_range keys_of_entries(std::int32_t count)
{
    Key_range keys;
    for (std::int32_t i = 1; i <= count; ++i)
        keys.add(sort_key(entries[i]));
    return keys;
}

Key_range key_range_of(const std::vector<Entry>& tasks)
{
    Key_range keys;
    for (const Entry& task : tasks)
        keys.add(sort_key(task));
    return keys;
}

// A part sorted as the count sorts one (sort_part): the tasks in the order
// it leaves them, and the sort it chose.
struct Sorted_as_part {
    std::vector<Entry> tasks;
    Sort_kind kind;
    bool by_leading_digit;
};

// Sorts the tasks as a part whose places are in file order, in `keys` (by
// default from their least key to their greatest), with `room` copies of room (by default as
// many as the count lends for one of their number), each array exactly as
// long as lent, so that ASan sees a write past one.
Sorted_as_part sorted_as_part(const std::vector<Entry>& tasks, std::size_t room, Part_keys keys)
{
    const auto count = static_cast<std::uint32_t>(tasks.size());
    std::vector<std::uint32_t> order(count), spare(count);
    std::iota(order.begin(), order.end(), 0u);
    std::vector<Entry> copies(room);
    const Sorted_part sorted = sort_part(tasks.data(), order.data(), count, keys, Part_room{copies, spare.data()});
    Sorted_as_part out{{}, sorted.kind, sorted.by_leading_digit};
    for (std::uint32_t i = 0; i < count; ++i)
        out.tasks.push_back(sorted.tasks != nullptr ? sorted.tasks[i] : tasks[sorted.places[i]]);
    return out;
}

Part_keys keys_of_tasks(const std::vector<Entry>& tasks)
{
    const Key_range keys = key_range_of(tasks);
    return {keys.low, keys.width()};
}

Sorted_as_part sorted_as_part(const std::vector<Entry>& tasks, std::size_t room)
{
    return sorted_as_part(tasks, room, keys_of_tasks(tasks));
}

Sorted_as_part sorted_as_part(const std::vector<Entry>& tasks)
{
    return sorted_as_part(tasks, 2 * std::min<std::size_t>(tasks.size(), most_merged));
}

std::vector<Entry> sorted_tasks(const std::vector<Entry>& tasks)
{
    return sorted_as_part(tasks).tasks;
}

using plain::sorted_like_exchange;

// A task, written as a call so that a table of lambdas making tasks is laid
// out alike by every clang-format.
Entry entry(std::int64_t requirement, std::int64_t reward)
{
    return {requirement, reward};
}

// Where the sorted tasks first differ from the tasks expected, task for
// task, or how their numbers differ; empty when they are the same.
std::string difference_from(const std::vector<Entry>& order, const std::vector<Entry>& expected)
{
    if (order.size() != expected.size())
        return std::to_string(order.size()) + " tasks where the exchange sort has " + std::to_string(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Entry& got = order[i];
        if (got.requirement != expected[i].requirement || got.reward != expected[i].reward)
            return "position " + std::to_string(i) + ": (" + std::to_string(got.requirement) + ", " +
                   std::to_string(got.reward) + ") where the exchange sort has (" +
                   std::to_string(expected[i].requirement) + ", " + std::to_string(expected[i].reward) + ")";
    }
    return "";
}

TEST(Tasks, SortAndCountAgreeWithExchangeSort)
{
    std::mt19937_64 rng(5);
    const std::int64_t extremes[] = {INT64_MIN, INT64_MIN + 1, -1, 0, 1, INT64_MAX - 1, INT64_MAX};
    auto value = [&](int kind) -> std::int64_t {
        switch (kind) {
        case 0: return extremes[rng() % 7];
        case 1: return static_cast<std::int64_t>(rng() % 7) - 3;
        default: return static_cast<std::int64_t>(rng());
        }
    };
    // The lists first, then the checks.
    struct Round {
        std::vector<Entry> tasks;
        std::int64_t level;
    };
    std::vector<Round> table;
    for (int round = 0; round < 3000; ++round) {
        const int count = static_cast<int>(rng() % (round < 2900 ? 40 : 3000));
        const int kind = static_cast<int>(rng() % 3);
        std::vector<Entry> tasks(count);
        for (int i = 0; i < count; ++i)
            tasks[i] = {value(kind), value(static_cast<int>(rng() % 3))};
        table.push_back({tasks, value(kind)});
    }
    std::size_t checked = 0;
    for (const auto& [unsorted, level] : table) {
        std::vector<Entry> tasks = unsorted;
        const auto count = static_cast<std::int32_t>(tasks.size());
        std::copy(tasks.begin(), tasks.end(), entries + 1);
        ASSERT_EQ(count_taken_in_order(level, count, keys_of_entries(count)),
                  plain::count_taken(level, sorted_like_exchange(tasks)))
            << "round " << checked;
        const std::vector<Entry> ours = sorted_tasks(tasks);
        plain::exchange_sort(tasks);
        ASSERT_EQ(difference_from(ours, tasks), "") << "round " << checked;
        ++checked;
    }
    // One list a round, 3000 rounds.
    EXPECT_EQ(checked, 3000u);
}

// Counts one list of tasks in file order and sorts it; returns what differs
// from the exchange sort first.
std::string difference_from_exchange_sort(std::vector<Entry> tasks, std::int64_t level)
{
    const auto count = static_cast<std::int32_t>(tasks.size());
    std::copy(tasks.begin(), tasks.end(), entries + 1);
    const std::vector<Entry> sorted = sorted_like_exchange(tasks);
    const std::int32_t expected = plain::count_taken(level, sorted);
    if (const std::int32_t got = count_taken_in_order(level, count, keys_of_entries(count)); got != expected)
        return "the count in file order takes " + std::to_string(got) + ", the plain one " + std::to_string(expected);
    return difference_from(sorted_tasks(tasks), sorted);
}

// Shapes of keys: in order or in falling order (with equal runs), all
// equal, ranges as wide as a key minus a few bits and the whole 64-bit range
// (all six digits), many equal keys among few distinct ones (digits the same
// in every key), clusters within clusters, and ranges about 2^20 apart:
// from key 0, 2^20 - 1, 2^20 and 2^20 + 1 apart (keys of 20 and 21 bits);
// from a key inside a block of 2^10, keys in 1023 and in 1024 such blocks
// (the last two built against an earlier sort, of two passes over blocks
// of 2^10). The lists hold as many as are always sorted by rank
// (2 * merge_run) and one more, and more, up to one past most_merged. The
// rewards tell equal keys apart.
TEST(Tasks, SortAgreesWithExchangeSortOnEveryShape)
{
    std::mt19937_64 rng(29);
    const std::uint64_t two_passes_widest = (std::uint64_t{1} << 20) - 1;
    static_assert(2 * merge_run == 8);
    static_assert(most_merged == 4096);
    const auto counts = {2, 8, 9, 16, 17, 25, 300, 2500, 4096, 4097};
    int lists = 0;
    for (int count : counts) {
        const int place_bits = std::bit_width(static_cast<unsigned>(count - 1));
        const std::uint64_t wide = ~std::uint64_t{0} >> place_bits;  // 64 - place_bits bits wide
        // Keys from `least` to exactly `most` above it: the first two tasks hold both ends.
        const auto spread = [&](int i, std::uint64_t most, std::uint64_t least = 0) {
            const std::uint64_t offset = i == 0 ? most : i == 1 ? 0 : rng() % most;
            return static_cast<std::int64_t>((least + offset) ^ (std::uint64_t{1} << 63));
        };
        const std::uint64_t inside_block = 731 * 1024 + 5;
        struct Shape {
            const char* name;
            std::function<std::int64_t(int)> requirement;
        };
        const std::vector<Shape> shapes = {
            {"in order", [&](int i) { return std::int64_t{i / 3}; }},
            {"falling", [&](int i) { return std::int64_t{-i / 3}; }},
            {"all equal", [&](int) { return std::int64_t{42}; }},
            {"few distinct", [&](int) { return static_cast<std::int64_t>(rng() % 5) - 2; }},
            {"twelve digits", [&](int) { return static_cast<std::int64_t>(rng() % 11000000000000) - 1000000000000; }},
            {"a key less a task number's bits", [&](int i) { return spread(i, wide); }},
            {"one bit wider", [&](int i) { return spread(i, wide + 1); }},
            {"whole range", [&](int) { return static_cast<std::int64_t>(rng()); }},
            {"whole range, few distinct",
             [&](int) { return static_cast<std::int64_t>(rng() % 3 * 0x7000000000000000); }},
            {"clusters within clusters",
             [&](int i) { return static_cast<std::int64_t>(rng() % (std::uint64_t{1} << (i % 3 * 20))); }},
            {"2^20 - 1 apart", [&](int i) { return spread(i, two_passes_widest); }},
            {"2^20 apart", [&](int i) { return spread(i, two_passes_widest + 1); }},
            {"2^20 + 1 apart", [&](int i) { return spread(i, two_passes_widest + 2); }},
            {"in 1023 blocks, wrapping", [&](int i) { return spread(i, 1023 * 1024 - 5, inside_block); }},
            {"in 1024 blocks", [&](int i) { return spread(i, 1024 * 1024 - 5, inside_block); }},
        };
        for (const Shape& shape : shapes) {
            std::vector<Entry> tasks(count);
            for (int i = 0; i < count; ++i)
                tasks[i] = {shape.requirement(i), static_cast<std::int64_t>(rng() % 7) - 3};
            ASSERT_EQ(difference_from_exchange_sort(tasks, static_cast<std::int64_t>(rng()) >> (rng() % 64)), "")
                << shape.name << ", " << count << " tasks";
            ++lists;
        }
    }
    // 10 counts of 15 shapes.
    EXPECT_EQ(lists, 10 * 15);
}

// The cases where the choice of sort changes: the counts at which the sort
// chosen or its digits change at some width, from 2 to one past
// most_merged, each with the counts on either side of it, and a few more;
// and for each count, the widths at which the sort or its number of digits
// changes from one width to the next (both of them), and widths 1 and 64.
struct Edge_case {
    int width;
    std::uint32_t count;
};

// The choice for a part of `count` tasks with the room sorted_as_part lends.
Sort_choice choice_with_room(std::uint32_t count, int width)
{
    return choose_sort(count, width, 2 * std::min<std::size_t>(count, most_merged));
}

std::vector<Edge_case> edges_of_the_choice()
{
    std::vector<std::uint32_t> counts = {1, 2, 3, 5, 100};
    for (int width = 0; width <= 64; ++width)
        for (std::uint32_t count = 2; count <= most_merged + 1; ++count) {
            const Sort_choice before = choice_with_room(count - 1, width), at = choice_with_room(count, width);
            if (before.kind != at.kind || before.digits != at.digits || before.bits != at.bits)
                counts.insert(counts.end(), {count - 1, count, count + 1});
        }
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::vector<Edge_case> cases;
    for (const std::uint32_t count : counts) {
        std::vector<int> widths = {1, 64};
        for (int width = 1; width < 64; ++width) {
            const Sort_choice at = choice_with_room(count, width), next = choice_with_room(count, width + 1);
            if (at.kind != next.kind || at.digits != next.digits)
                widths.insert(widths.end(), {width, width + 1});
        }
        std::sort(widths.begin(), widths.end());
        widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
        for (const int width : widths)
            cases.push_back({width, count});
    }
    return cases;
}

// The exchange sort's order; past exchanged_at_most tasks, where its n * n
// steps over every edge case and pattern would take minutes under the
// sanitizers, the stable sort that leaves the same order stands in.
constexpr std::size_t exchanged_at_most = 1000;
// The ranks 0 to count - 1 in an order built against the merge's stretches:
// in every merge, as merge_sort pairs its runs, whose second run holds at
// least fewest_stretch - 1 tasks, the first run holds all the least keys
// but fewest_stretch - 1 of them, and every other one of the
// 2 * (fewest_stretch - 1) greatest, so that after one stretch nearly every
// step tests both runs' ends.
std::vector<std::uint32_t> against_stretches(std::uint32_t count)
{
    std::vector<std::uint32_t> order;
    const std::function<void(std::vector<std::uint32_t>)> place = [&](std::vector<std::uint32_t> ranks) {
        const std::size_t size = ranks.size();
        if (size <= merge_run) {
            order.insert(order.end(), ranks.rbegin(), ranks.rend());
            return;
        }
        std::size_t run = merge_run;
        while (2 * run < size)
            run *= 2;
        std::vector<std::uint32_t> first(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(run));
        std::vector<std::uint32_t> second(ranks.begin() + static_cast<std::ptrdiff_t>(run), ranks.end());
        // Fewer than a stretch left in the first run: `few` of its tasks,
        // every other one of the 2 * few greatest.
        constexpr auto few = static_cast<std::size_t>(fewest_stretch) - 1;
        if (size - run >= few) {
            first.assign(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(run - few));
            second.assign(ranks.begin() + static_cast<std::ptrdiff_t>(run - few),
                          ranks.end() - static_cast<std::ptrdiff_t>(2 * few));
            for (std::size_t k = 0; k < 2 * few; ++k)
                (k % 2 != 0 ? first : second).push_back(ranks[size - 2 * few + k]);
        }
        place(first);
        place(second);
    };
    std::vector<std::uint32_t> ranks(count);
    std::iota(ranks.begin(), ranks.end(), 0u);
    place(ranks);
    return order;
}

std::vector<Entry> exchange_sorted(std::vector<Entry> tasks)
{
    if (tasks.size() <= exchanged_at_most)
        plain::exchange_sort(tasks);
    else
        std::stable_sort(tasks.begin(), tasks.end(),
                         [](const Entry& a, const Entry& b) { return a.requirement < b.requirement; });
    return tasks;
}

// The part's sort at the edges of its choice (edges_of_the_choice): keys at
// random, falling, deep chains of powers of two (each level of an MSD sort
// sheds one key), in bit-reversed order (neither run of a merge ends before
// the other), all but one digit the same in every key (a digit not sorted
// by), few distinct keys (the order among equal ones), and every key but
// the last, the least, alike (each digit differs in one key only). The
// rewards tell equal keys apart.
TEST(Tasks, EachSortAgreesWithExchangeSortAtItsEdges)
{
    std::mt19937_64 rng(43);
    const std::vector<Edge_case> cases = edges_of_the_choice();
    const std::uint64_t top = ~std::uint64_t{0};
    const auto below = [&](int width) { return width == 64 ? rng() : rng() & ((std::uint64_t{1} << width) - 1); };
    struct Pattern {
        const char* name;
        std::function<std::uint64_t(int width, std::uint32_t i, std::uint32_t count)> offset;
    };
    const std::vector<Pattern> patterns = {
        {"at random", [&](int width, std::uint32_t, std::uint32_t) { return below(width); }},
        {"falling", [&](int width, std::uint32_t i,
                        std::uint32_t count) { return (top >> (64 - width)) / count * (count - 1 - i); }},
        {"chains", [&](int width, std::uint32_t i,
                       std::uint32_t) { return (std::uint64_t{1} << (i % width)) - (i / width % 2); }},
        {"bit-reversed", [&](int width, std::uint32_t i,
                             std::uint32_t) { return std::uint64_t{reverse_bits(i)} << 32 >> (64 - width); }},
        {"one digit differs",
         [&](int width, std::uint32_t, std::uint32_t) { return below(width) & (std::uint64_t{0x7ff} << (width / 2)); }},
        {"few distinct", [&](int width, std::uint32_t,
                             std::uint32_t) { return below(width) & std::uint64_t{3} << std::max(0, width - 2); }},
        {"all but the last alike", [&](int, std::uint32_t i, std::uint32_t count) { return i + 1 == count ? 0 : top; }},
        {"against the merge's stretches",
         [&, order = std::vector<std::uint32_t>{}](int width, std::uint32_t i, std::uint32_t count) mutable {
             if (order.size() != count)
                 order = against_stretches(count);
             return (top >> (64 - width)) / count * order[i];
         }},
    };
    std::size_t checked = 0, kinds[3] = {};
    for (const Edge_case& c : cases)
        for (const Pattern& pattern : patterns) {
            const std::uint64_t most = top >> (64 - c.width);
            const std::uint64_t base = c.width == 64 ? 0 : rng() % (top - most);
            std::vector<Entry> tasks(c.count);
            for (std::uint32_t i = 0; i < c.count; ++i) {
                const std::uint64_t offset = i == 0 ? most : pattern.offset(c.width, i, c.count) & most;
                tasks[i] = {requirement_of_key(base + offset), static_cast<std::int64_t>(i)};
            }
            const Sorted_as_part sorted = sorted_as_part(tasks);
            ASSERT_EQ(sorted.kind, choice_with_room(c.count, key_range_of(tasks).width()).kind);
            ++kinds[static_cast<int>(sorted.kind)];
            ASSERT_EQ(difference_from(sorted.tasks, exchange_sorted(tasks)), "")
                << pattern.name << ", " << c.count << " tasks, keys " << c.width << " bits wide";
            ++checked;
        }
    // 1,259 cases, as the costs of choose_sort and most_merged = 4096 make
    // them (126 counts, each with 2 to 17 widths), of 8 patterns each: a
    // change of the costs changes the figure, which the line below prints
    // (lists / 8).
    static_assert(most_merged == 4096);
    EXPECT_EQ(checked, std::size_t{1259} * 8);
    EXPECT_GT(kinds[static_cast<int>(Sort_kind::ranks)], 0u);
    EXPECT_GT(kinds[static_cast<int>(Sort_kind::merge)], 0u);
    EXPECT_GT(kinds[static_cast<int>(Sort_kind::radix)], 0u);
    std::printf("%zu lists: %zu by rank, %zu merged, %zu by digits\n", checked, kinds[0], kinds[1], kinds[2]);
}

// The merge sort's sort by leading digit (radix_sort.h) at its edges: one
// task fewer than fewest_by_leading_digit, that many, 150, and
// most_by_leading_digit and one more; keys 50 and 64 bits wide and as
// narrow as the choice of sort merges them (13 to 29 bits), from a
// lowest key at the top of the range or near 0, the last task at its digit
// value's highest key; each digit value holding a few tasks or exactly
// always_ranked (sorted by digit), one holding one more, or all in one
// (merged). Few distinct keys within a digit value, in shuffled file
// order, test that equal keys keep their order; the rewards tell them
// apart.
TEST(Tasks, SortByLeadingDigitAgreesWithExchangeSortAtItsEdges)
{
    std::mt19937_64 rng(47);
    struct Pattern {
        const char* name;
        std::function<std::uint32_t(std::uint32_t i, std::uint32_t values)> digit;
        bool by_digit;
    };
    const std::vector<Pattern> patterns = {
        {"a few a digit value", [](std::uint32_t i, std::uint32_t values) { return i % values; }, true},
        {"always_ranked a digit value", [](std::uint32_t i, std::uint32_t) { return i / always_ranked; }, true},
        {"one digit value with one more",
         [](std::uint32_t i, std::uint32_t values) { return i <= always_ranked ? 0 : 1 + i % (values - 1); }, false},
        {"all in one digit value", [](std::uint32_t, std::uint32_t) { return 0u; }, false},
    };
    const std::uint32_t counts[] = {fewest_by_leading_digit - 1, fewest_by_leading_digit, 150, most_by_leading_digit,
                                    most_by_leading_digit + 1};
    int lists = 0;
    for (const std::uint32_t count : counts) {
        int narrowest_merged = 1;
        while (choice_with_room(count, narrowest_merged).kind != Sort_kind::merge)
            ++narrowest_merged;
        for (const int width : {narrowest_merged, 50, 64})
            for (const bool at_top : {false, true})
                for (const Pattern& pattern : patterns) {
                    const int bits = leading_digit_bits(count);
                    const int shift = width - bits;
                    const std::uint64_t most = ~std::uint64_t{0} >> (64 - width);
                    const std::uint64_t base = width == 64 ? 0 : at_top ? ~most : rng() % 1000;
                    std::vector<Entry> tasks(count);
                    for (std::uint32_t i = 0; i < count; ++i) {
                        const std::uint64_t digit = pattern.digit(i, std::uint32_t{1} << bits);
                        ASSERT_LT(digit, std::uint64_t{1} << bits) << pattern.name << ", " << count << " tasks";
                        const std::uint64_t low_most = (std::uint64_t{1} << shift) - 1;
                        const std::uint64_t low = i + 1 == count ? low_most : rng() % 3 << (shift - 2);
                        tasks[i] = {requirement_of_key(base + (digit << shift | low)), static_cast<std::int64_t>(i)};
                    }
                    std::shuffle(tasks.begin(), tasks.end(), rng);
                    const Sorted_as_part sorted = sorted_as_part(tasks, 2 * std::size_t{count}, Part_keys{base, width});
                    const bool counted = count >= fewest_by_leading_digit && count <= most_by_leading_digit;
                    const std::string name = std::string(pattern.name) + ", " + std::to_string(count) +
                                             " tasks, keys " + std::to_string(width) + " bits wide" +
                                             (at_top ? " at the top" : "");
                    ASSERT_EQ(sorted.kind, Sort_kind::merge) << name;
                    ASSERT_EQ(sorted.by_leading_digit, counted && pattern.by_digit) << name;
                    ASSERT_EQ(difference_from(sorted.tasks, exchange_sorted(tasks)), "") << name;
                    ++lists;
                }
    }
    // 5 counts, 3 widths, 2 lowest keys, 4 patterns.
    EXPECT_EQ(lists, 5 * 3 * 2 * 4);
}

// Past most_merged tasks no part is copied, given the room the count lends;
// and the costs alone, with no limit on the room, choose the radix sort
// there at every width up to radix_width_past_most_merged, and past 5,124
// tasks at every width (as radix_sort.h says), so that the room decides no
// part the count makes; and the radix sort never takes more digits than it
// has a case for. For every count up to max_tasks.
TEST(Tasks, NoPartPastMostMergedIsCopied)
{
    std::uint32_t checked = 0;
    for (std::uint32_t count = 1; count <= max_tasks; ++count, ++checked)
        for (int width = 0; width <= 64; ++width) {
            const Sort_choice lent = choose_sort(count, width, room_for_copies);
            ASSERT_LE(lent.digits, most_digits) << count << " tasks, keys " << width << " bits wide";
            if (count > most_merged) {
                ASSERT_EQ(lent.kind, Sort_kind::radix) << count << " tasks, keys " << width << " bits wide";
                if (width <= radix_width_past_most_merged || count > 5124) {
                    ASSERT_EQ(choose_sort(count, width).kind, Sort_kind::radix)
                        << count << " tasks, keys " << width << " bits wide, any room";
                }
            }
        }
    EXPECT_EQ(checked, 100000u);
}

// A part whose keys lie close together within the width it is given, as
// where the count's band sets bits that the part's keys do not: the sort is
// chosen by the width given, the digits the same in every task are not
// sorted by, and the order is the exchange sort's. At counts where each
// sort is chosen, keys at random within 0, 10 and 40 bits, at the foot and
// at the top of widths as wide, one bit wider, 50 and 64 bits.
TEST(Tasks, PartNarrowerThanItsWidth)
{
    std::mt19937_64 rng(53);
    const auto most_of = [](int width) { return width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1; };
    int checked = 0;
    for (const std::uint32_t count : {9u, 100u, 2049u, 5000u})
        for (const int keys_width : {0, 10, 40})
            for (const int given_width : {keys_width, keys_width + 1, 50, 64})
                for (const bool at_top : {false, true}) {
                    const std::uint64_t given_most = most_of(given_width);
                    const std::uint64_t lowest = given_width == 64 ? 0 : rng() % (~std::uint64_t{0} - given_most);
                    const std::uint64_t keys_most = keys_width == 0 ? 0 : most_of(keys_width);
                    const std::uint64_t foot = lowest + (at_top ? given_most - keys_most : 0);
                    std::vector<Entry> tasks(count);
                    for (std::uint32_t i = 0; i < count; ++i)
                        tasks[i] = {requirement_of_key(foot + (rng() & keys_most)), static_cast<std::int64_t>(i)};
                    const std::string what = std::to_string(count) + " tasks within " + std::to_string(keys_width) +
                                             " bits of a width of " + std::to_string(given_width) +
                                             (at_top ? ", at its top" : ", at its foot");
                    const Sorted_as_part sorted =
                        sorted_as_part(tasks, 2 * std::min<std::size_t>(count, most_merged), {lowest, given_width});
                    ASSERT_EQ(sorted.kind, choice_with_room(count, given_width).kind) << what;
                    ASSERT_EQ(difference_from(sorted.tasks, exchange_sorted(tasks)), "") << what;
                    ++checked;
                }
    EXPECT_EQ(checked, 4 * 3 * 4 * 2);
}

// The largest parts sorted as copies, with the room the count lends: most_merged
// tasks of 64-bit keys are merged in it, and one more are sorted by digits;
// given room for fewer, the part is sorted by digits. Keys at random and in
// bit-reversed order.
TEST(Tasks, LargestCopiedPartFitsTheRoomLent)
{
    std::mt19937_64 rng(47);
    static_assert(most_merged == 4096 && choose_sort(most_merged, 64).kind == Sort_kind::merge);
    struct Case {
        const char* what;
        std::uint32_t count;
        std::size_t room;
        Sort_kind kind;
    };
    const Case cases[] = {
        {"most_merged, the count's room", most_merged, std::size(copies), Sort_kind::merge},
        {"one more, the count's room", most_merged + 1, std::size(copies), Sort_kind::radix},
        {"most_merged, room for one task short", most_merged, 2 * most_merged - 1, Sort_kind::radix},
        {"9 tasks, room for 8", 9, 16, Sort_kind::radix},
        {"8 tasks, room for 7", 8, 14, Sort_kind::radix},
        {"8 tasks, room for 8", 8, 16, Sort_kind::ranks},
    };
    int checked = 0;
    for (const Case& c : cases)
        for (const bool reversed : {false, true}) {
            std::vector<Entry> tasks(c.count);
            for (std::uint32_t i = 0; i < c.count; ++i)
                tasks[i] = {static_cast<std::int64_t>(reversed ? std::uint64_t{reverse_bits(i)} << 32 : rng()),
                            static_cast<std::int64_t>(i)};
            tasks[0].requirement = INT64_MIN;
            tasks[1].requirement = INT64_MAX;
            const Sorted_as_part sorted = sorted_as_part(tasks, c.room);
            ASSERT_EQ(sorted.kind, c.kind) << c.what;
            ASSERT_EQ(difference_from(sorted.tasks, exchange_sorted(tasks)), "") << c.what;
            ++checked;
        }
    // 6 cases, each at random and bit-reversed.
    EXPECT_EQ(checked, 12);
}

// The count in file order takes whole groups of tasks at once where their
// order cannot matter and sorts only the ones it must look into: levels that
// climb just ahead of the requirements (every group looked into), that climb
// and fall one short early on (every group planned, few reached), that stop
// part way, that clear every requirement but dip on negative rewards, that
// wrap past the greatest value, sums of rewards past 64 bits, and tasks all
// in one group but one (a part of as many as are sorted in the first huge
// page, and of one more).
TEST(Tasks, CountInOrderAgreesWithExchangeSort)
{
    std::mt19937_64 rng(41);
    const auto any = [&]() { return static_cast<std::int64_t>(rng()); };
    const auto below = [&](std::int64_t n) { return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(n)); };
    struct Shape {
        const char* name;
        std::function<Entry(int, int)> task;  // task i of n
        std::function<std::int64_t(int)> level;
    };
    const std::vector<Shape> shapes = {
        {"climbing just ahead", [&](int i, int) { return entry(10 * std::int64_t{i}, 10); },
         [&](int) { return std::int64_t{0}; }},
        {"taken whole, then climbing", [&](int i, int n) { return entry(10 * std::int64_t{i}, i < n / 2 ? 0 : 10); },
         [&](int n) { return 10 * std::int64_t{n / 2}; }},
        {"climbing, one short early",
         [&](int i, int) {
             return entry(10 * std::int64_t{i}, i == 5 ? 9 : i == 6 ? 11 : 10);
         },
         [&](int) { return std::int64_t{0}; }},
        {"clustered, one far", [&](int i, int n) { return entry(i + 1 == n ? INT64_MAX / 2 : std::int64_t{i}, 1); },
         [&](int) { return std::int64_t{0}; }},
        {"climbing, a few short", [&](int i, int) { return entry(10 * std::int64_t{i}, 10 - (below(50) == 0)); },
         [&](int) { return below(20); }},
        {"stops part way", [&](int, int n) { return entry(below(1000 * n), below(900)); },
         [&](int) { return below(5000); }},
        {"clears all, dipping", [&](int, int n) { return entry(below(100 * n), below(2000) - 1000); },
         [&](int n) { return 100 * std::int64_t{n} + below(100000); }},
        {"dips below", [&](int, int n) { return entry(below(100 * n), below(2000) - 1000); },
         [&](int n) { return 100 * std::int64_t{n} + below(20000) - 10000; }},
        {"wraps past the top", [&](int, int) { return entry(below(1000), INT64_MAX / 16 + below(1000)); },
         [&](int) { return INT64_MAX - below(INT64_MAX / 2); }},
        {"sums past 64 bits", [&](int, int) { return entry(below(1000) - 500, any()); },
         [&](int) { return INT64_MAX - below(1000); }},
        {"whole range", [&](int, int) { return entry(any(), any()); }, [&](int) { return any(); }},
        {"twelve digits",
         [&](int, int) { return entry(below(11000000000000) - 1000000000000, below(11000000000000) - 1000000000000); },
         [&](int) { return below(1000000000000); }},
        {"few distinct, level on one", [&](int, int) { return entry(below(4) * 1000, below(3) - 1); },
         [&](int) { return below(4) * 1000; }},
    };
    int lists = 0, expected_lists = 0;
    // 301 and 302 tasks "clustered, one far" hold a part of exactly as many as
    // are sorted in the first huge page and one of one more.
    static_assert(part_in_first_huge_page == 300);
    const auto counts = {1, 2, 63, 64, 65, 257, 258, 301, 302, 700, 3000, 8000, 20000, max_tasks};
    for (int count : counts)
        for (const Shape& shape : shapes)
            for (int round = 0; round < (count > 3000 ? 2 : 20); ++round, ++lists) {
                std::vector<Entry> tasks(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                    tasks[static_cast<std::size_t>(i)] = shape.task(i, count);
                std::shuffle(tasks.begin(), tasks.end(), rng);
                const std::int64_t level = shape.level(count);
                std::copy(tasks.begin(), tasks.end(), entries + 1);
                ASSERT_EQ(count_taken_in_order(level, count, keys_of_entries(count)),
                          plain::count_taken(level, sorted_like_exchange(tasks)))
                    << shape.name << ", " << count << " tasks, round " << round;
            }
    for (int count : counts)
        expected_lists += static_cast<int>(shapes.size()) * (count > 3000 ? 2 : 20);
    EXPECT_EQ(lists, expected_lists);
}

// At each edge of the test for a band taken whole the first band is taken
// whole, and one past it its tasks are taken one by one; the count is the
// literal one's on both sides.
TEST(Tasks, BandTakenWholeAtItsEdges)
{
    // Three or four tasks whose requirements span 65 values (a range 7 bits
    // wide) are cut into bands of 2^(1 + part_bits) keys.
    static_assert(count_edges::band_keys == std::int64_t{1} << (1 + part_bits));
    std::size_t checked = 0;
    for (const count_edges::Edge& edge : count_edges::edges) {
        std::vector<Entry> tasks;
        for (const auto& [requirement, reward] : edge.tasks)
            tasks.push_back({requirement, reward});
        const auto count = static_cast<std::int32_t>(tasks.size());
        std::copy(tasks.begin(), tasks.end(), entries + 1);
        const std::int32_t expected = plain::count_taken(edge.level, sorted_like_exchange(tasks));
        ASSERT_EQ(expected, edge.answer) << edge.what;
        ASSERT_EQ(count_taken_in_order(edge.level, count, keys_of_entries(count)), expected) << edge.what;
        // The first band holds every task but the one of the greatest requirement.
        ASSERT_EQ(bands[0].size, static_cast<std::uint32_t>(count - 1)) << edge.what;
        ASSERT_EQ(bands[0].looked_into, !edge.first_band_whole) << edge.what;
        ++checked;
    }
    EXPECT_EQ(checked, 11u);
}

// The largest part the count sorts as copies (count_edges.h) is merged
// through the room the count lends, and taken as the literal count takes
// it.
TEST(Tasks, LargestCopiedPartOfTheCount)
{
    const count_edges::Edge part = count_edges::largest_copied_part();
    std::vector<Entry> tasks;
    for (const auto& [requirement, reward] : part.tasks)
        tasks.push_back({requirement, reward});
    ASSERT_EQ(tasks.size(), count_edges::largest_copied + 1);
    ASSERT_EQ(choose_sort(count_edges::largest_copied, count_edges::largest_copied_width, room_for_copies).kind,
              Sort_kind::merge);
    ASSERT_NE(choose_sort(count_edges::largest_copied + 1, count_edges::largest_copied_width, room_for_copies).kind,
              Sort_kind::merge);
    const auto count = static_cast<std::int32_t>(tasks.size());
    std::copy(tasks.begin(), tasks.end(), entries + 1);
    const std::int32_t expected = plain::count_taken(part.level, sorted_like_exchange(tasks));
    ASSERT_EQ(expected, part.answer);
    EXPECT_EQ(count_taken_in_order(part.level, count, keys_of_entries(count)), expected);
    // The first part's share, from place 0, holds the part; its band is
    // looked into.
    EXPECT_EQ(share_end[0], count_edges::largest_copied);
    EXPECT_TRUE(bands[0].looked_into);
}

// Every list of up to exhaustive_tasks tasks whose requirements and rewards,
// and every starting level, lie in -2..2; and the same lists moved to either
// end of the 64-bit range, so that the sums wrap. The build gives the scope:
// 4 tasks in the release build, fewer under the sanitizers.
TEST(Tasks, EveryListOfFewTasks)
{
    const std::uint64_t shifts[] = {0, INT64_MAX - 2, std::uint64_t{1} << 63 | 2};
    std::vector<Entry> tasks, sorted;
    long long lists = 0;
    for (const std::uint64_t shift : shifts) {
        const auto moved = [shift](int v) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) + shift); };
        for (int size = 0, codes = 1; size <= EXHAUSTIVE_TASKS; ++size, codes *= 25)
            for (int code = 0; code < codes; ++code, ++lists) {
                tasks.resize(static_cast<std::size_t>(size));
                for (int i = 0, c = code; i < size; ++i, c /= 25)
                    tasks[static_cast<std::size_t>(i)] = {moved(c % 5 - 2), moved(c / 5 % 5 - 2)};
                sorted = tasks;
                plain::exchange_sort(sorted);
                ASSERT_EQ(difference_from(sorted_tasks(tasks), sorted), "")
                    << "list " << code << " of " << size << ", shift " << shift;
                for (int l = -2; l <= 2; ++l) {
                    const std::int64_t level = moved(l);
                    const std::int32_t expected = plain::count_taken(level, sorted);
                    std::copy(sorted.begin(), sorted.end(), entries + 1);
                    ASSERT_EQ(count_taken_as_they_stand(level, size), expected) << "list " << code << " of " << size;
                    std::copy(tasks.begin(), tasks.end(), entries + 1);
                    ASSERT_EQ(count_taken_in_order(level, size, keys_of_entries(size)), expected)
                        << "list " << code << " of " << size << ", level " << level;
                }
            }
    }
    // Each size's lists: 25 ways to fill each place.
    long long expected = 0;
    for (long long size = 0, codes = 1; size <= EXHAUSTIVE_TASKS; ++size, codes *= 25)
        expected += codes;
    EXPECT_EQ(lists, 3 * expected);
    std::printf("%lld lists of tasks, each from 5 levels\n", lists);
}

}  // namespace
