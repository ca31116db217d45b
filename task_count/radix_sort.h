#pragma once
// A stable radix sort by 64-bit keys, over any kind of item.
//
// radix_sort is an MSD radix sort: a counting sort (distribute) by the
// leading bits of each key's distance from the least into the second array,
// then the same on each digit's items, from the array they stand in into the
// other, so that no pass copies back. Items already in order are left as
// they stand; a few are handed to the order's own sort_few. Where the order
// allows it and the keys lie within 2^digit_bits blocks of 2^digit_bits, an
// LSD radix sort of two counting sorts (the key's lowest digit, then its
// block counted from the least key's) orders them whole instead.
//
// Cost: a pass to find the key range, then two reads and a move of each item
// per distribution (each digit's items are distributed again while their
// keys differ, at most 64 / digit_bits times deep), or, in the two-pass
// case, whose counts the range pass finds, a read and a move of each item
// twice.
// Stable: equal keys keep their order, as the exchange sort of neighbours
// leaves them. Checked against that exchange sort (plain::exchange_sort) in
// tests/tasks_test.cpp.

#include <algorithm>
#include <cstdint>

#include "keys.h"

// Places each item of from[0, count) in to[] by its rank: how many items go
// before it, those with smaller keys and those with equal ones earlier.
// Stable, and without a branch that depends on the keys, so that a few items
// in any order cost the same: count * (count - 1) key comparisons. For the
// few items it is given, a branch that the keys decide would miss about once
// an item, which costs more than the comparisons it spares. Two items are
// ranked at a time, so that each key loaded serves two comparisons.
template <class Item, class Key_of> void rank_sort(const Item* from, Item* to, std::uint32_t count, Key_of key_of)
{
    std::uint32_t i = 0;
    for (; i + 1 < count; i += 2) {
        const std::uint64_t first = key_of(from[i]), second = key_of(from[i + 1]);
        std::uint32_t first_rank = second < first;
        std::uint32_t second_rank = 1 - first_rank;
        for (std::uint32_t j = 0; j < i; ++j) {
            const std::uint64_t key = key_of(from[j]);
            first_rank += key <= first;
            second_rank += key <= second;
        }
        for (std::uint32_t j = i + 2; j < count; ++j) {
            const std::uint64_t key = key_of(from[j]);
            first_rank += key < first;
            second_rank += key < second;
        }
        to[first_rank] = from[i];
        to[second_rank] = from[i + 1];
    }
    if (i < count) {
        // The last of an odd count: every other item stands before it.
        const std::uint64_t last = key_of(from[i]);
        std::uint32_t rank = 0;
        for (std::uint32_t j = 0; j < i; ++j)
            rank += key_of(from[j]) <= last;
        to[rank] = from[i];
    }
}

// The second half of a counting sort: given in begin[s + 1] how many items
// of from[0, count) fall in slice s (begin[0] is 0), copies them to
// to[0, count) grouped by slice, keeping their order within a slice; slice s
// then stands at to[begin[s], begin[s + 1]). The slicing bounds the slice
// numbers, and so the sizes of begin and of the counters here.
template <class Slices, class Item, class Key_of>
void place_by_slice(const Item* from, Item* to, std::uint32_t count, const Slices& slices,
                    std::uint32_t (&begin)[Slices::max_count + 1], Key_of key_of)
{
    for (std::uint32_t s = 0; s < slices.count; ++s)
        begin[s + 1] += begin[s];
    std::uint32_t next[Slices::max_count];
    std::copy_n(begin, slices.count, next);
    for (std::uint32_t i = 0; i < count; ++i)
        to[next[slices.of(key_of(from[i]))]++] = from[i];
}

// A counting sort: a pass counts each slice's items, then place_by_slice.
template <class Slices, class Item, class Key_of>
void distribute(const Item* from, Item* to, std::uint32_t count, const Slices& slices,
                std::uint32_t (&begin)[Slices::max_count + 1], Key_of key_of)
{
    std::fill_n(begin, slices.count + 1, 0);
    for (std::uint32_t i = 0; i < count; ++i)
        ++begin[slices.of(key_of(from[i])) + 1];
    place_by_slice(from, to, count, slices, begin, key_of);
}

// What radix_sort asks of an Order for items of type Item:
//   static std::uint64_t key(const Item&);
//   static constexpr std::uint32_t few;  up to this many, sort_few sorts them
//   static void sort_few(Item* items, Item* spare, std::uint32_t count, bool into_spare);
//   static constexpr int digit_bits;     the most bits a digit has
//   static int digit_bits_for(std::uint32_t count);  the bits of a digit for count items
//   static constexpr bool two_passes_when_dense;
//
template <class Order, class Item> void sort_by_digits(Item* items, Item* spare, std::uint32_t count, bool into_spare);

// Sorts items[0, count) stably by key, into items or, when into_spare, into
// spare[0, count); either array may be overwritten. The test for a few is
// apart from the distributions, so that a caller with a few pays for no more.
template <class Order, class Item> void radix_sort(Item* items, Item* spare, std::uint32_t count, bool into_spare)
{
    if (count <= Order::few)
        Order::sort_few(items, spare, count, into_spare);
    else
        sort_by_digits<Order>(items, spare, count, into_spare);
}

// radix_sort of more than a few.
template <class Order, class Item> void sort_by_digits(Item* items, Item* spare, std::uint32_t count, bool into_spare)
{
    constexpr int bits = Order::digit_bits;
    const auto key_of = [](const Item& item) { return Order::key(item); };
    // Where the order allows the two-pass sort, the pass that finds the range
    // also counts each key's own lowest digit, and its next digit modulo
    // 2^bits: neither needs the range.
    const Trailing_bits<bits> own_digit(0, bits);
    std::uint32_t low_begin[Trailing_bits<bits>::max_count + 1] = {};
    std::uint32_t high_begin[Trailing_bits<bits>::max_count + 1] = {};
    Key_range range;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t key = Order::key(items[i]);
        range.add(key);
        if constexpr (Order::two_passes_when_dense) {
            ++low_begin[own_digit.of(key) + 1];
            ++high_begin[own_digit.of(key >> bits) + 1];
        }
    }
    if (range.sorted) {
        if (into_spare)
            std::copy_n(items, count, spare);
        return;
    }
    const std::uint64_t lowest_high_digit = range.low >> bits;
    if (Order::two_passes_when_dense && (range.high >> bits) - lowest_high_digit < own_digit.count) {
        // The keys lie within 2^bits blocks of 2^bits: an LSD sort by the
        // lowest digit, then by the block counted from the least key's. That
        // is the next digit modulo 2^bits less the least key's: its counts
        // are those already found, turned to begin at the least key's.
        const Trailing_bits<bits> high_digit(lowest_high_digit, bits);
        std::rotate(high_begin + 1, high_begin + 1 + own_digit.of(lowest_high_digit), high_begin + 1 + own_digit.count);
        place_by_slice(items, spare, count, own_digit, low_begin, key_of);
        place_by_slice(spare, items, count, high_digit, high_begin,
                       [](const Item& item) { return Order::key(item) >> bits; });
        if (into_spare)
            std::copy_n(items, count, spare);
        return;
    }
    const Leading_bits<bits> digits(range, Order::digit_bits_for(count));
    std::uint32_t begin[Leading_bits<bits>::max_count + 1];
    distribute(items, spare, count, digits, begin, key_of);
    for (std::uint32_t d = 0; d < digits.count; ++d)
        if (begin[d + 1] > begin[d])
            radix_sort<Order>(spare + begin[d], items + begin[d], begin[d + 1] - begin[d], !into_spare);
}
