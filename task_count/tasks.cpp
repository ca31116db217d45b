// The tasks' storage, and the ordering and taking of the tasks at a list of
// places: the sorts the count runs on what it looks into.
//
// A list of up to copy_size places is sorted as copies of the keys beside
// their places (sort_copies: the radix sort, down to a rank sort of a few);
// a longer one is sorted as places, by the radix sort with each key read
// through its place, down to lists short enough to copy.
//
// Cost: O(count) per distribution, as radix_sort.h says. Checked against the
// exchange sort of neighbours and the one-by-one count in
// tests/tasks_test.cpp.

#include "tasks.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform.h"
#include "radix_sort.h"
#include "task_storage.h"

Huge_pages<Task_storage> task_storage;
static const Huge_pages_hint storage_hint(task_storage);
Entry (&entries)[max_tasks + 1] = task_storage.value.entries;
static constexpr Keyed_place (&copies)[copy_size] = task_storage.value.copies;
static constexpr Keyed_place (&copies_spare)[copy_size] = task_storage.value.copies_spare;
static constexpr std::uint32_t (&spare_places)[max_tasks] = task_storage.value.spare_places;

// Bytes of the places: the room any object's bytes give, and the places are
// written as numbers only after reading.
unsigned char* reading_room()
{
    return reinterpret_cast<unsigned char*>(places);
}

// Copies: a rank sort up to a couple of dozen, digits of up to a byte above.
struct Copies_order {
    static std::uint64_t key(const Keyed_place& copy) { return copy.key; }
    static constexpr std::uint32_t few = 24;
    static void sort_few(Keyed_place* items, Keyed_place* spare, std::uint32_t count, bool into_spare)
    {
        rank_sort(items, spare, count, key);
        if (!into_spare)
            std::copy_n(spare, count, items);
    }
    static constexpr int digit_bits = 8;
    static int digit_bits_for(std::uint32_t count) { return static_cast<int>(std::bit_width(count)); }
    static constexpr bool two_passes_when_dense = false;
};

// Sorts copies of the keys at part[0, count), count at most copy_size, beside
// their places; returns the sorted copies.
static const Keyed_place* sort_copies(const std::uint32_t* part, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        copies[i] = {sort_key(entries[part[i]]), part[i]};
    radix_sort<Copies_order>(copies, copies_spare, count, true);
    return copies_spare;
}

// Places: wider digits, since each key costs a load through its place; keys
// within 2^10 blocks of 2^10 in two passes; up to copy_size sorted as
// copies.
struct Places_order {
    static std::uint64_t key(std::uint32_t place) { return sort_key(entries[place]); }
    static constexpr std::uint32_t few = copy_size;
    static void sort_few(std::uint32_t* items, std::uint32_t* spare, std::uint32_t count, bool into_spare)
    {
        const Keyed_place* sorted = sort_copies(items, count);
        std::uint32_t* const to = into_spare ? spare : items;
        for (std::uint32_t i = 0; i < count; ++i)
            to[i] = sorted[i].place;
    }
    static constexpr int digit_bits = 10;
    // Digits of about half as many as are copied: most are copied at once.
    static int digit_bits_for(std::uint32_t count) { return static_cast<int>(std::bit_width(count / (few / 2))); }
    static constexpr bool two_passes_when_dense = true;
};
static_assert(Places_order::few <= std::size(copies), "sort_copies takes no more than the copies hold");

void order_places(std::uint32_t* list, std::uint32_t* spare, std::uint32_t count)
{
    radix_sort<Places_order>(list, spare, count, false);
}

// Takes the tasks at places place_of(0), place_of(1), ... of count while the
// level reaches them; returns how many, leaving the level where it stops.
template <class Place_of>
static std::uint32_t take_in_order(std::uint32_t count, std::int64_t& level, Place_of place_of)
{
    // A local level, which no store through a place can change.
    std::int64_t reached = level;
    std::uint32_t taken = 0;
    for (; taken < count; ++taken) {
        const Entry& task = entries[place_of(taken)];
        if (task.requirement > reached)
            break;
        reached = add_wrapping(reached, task.reward);
    }
    level = reached;
    return taken;
}

std::uint32_t take_part(std::uint32_t* part, std::uint32_t count, std::int64_t& level)
{
    if (count <= Places_order::few) {
        const Keyed_place* const sorted = sort_copies(part, count);
        return take_in_order(count, level, [&](std::uint32_t i) { return sorted[i].place; });
    }
    order_places(part, spare_places, count);
    return take_in_order(count, level, [&](std::uint32_t i) { return part[i]; });
}

std::int32_t count_taken_as_they_stand(std::int64_t level, std::int32_t count)
{
    if (count < 1)
        return 0;
    return static_cast<std::int32_t>(
        take_in_order(static_cast<std::uint32_t>(count), level, [](std::uint32_t i) { return i + 1; }));
}
