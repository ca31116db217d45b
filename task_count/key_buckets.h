#pragma once
// Requirements as unsigned keys, and key ranges cut into buckets: what the
// sort and the count share.

#include <algorithm>
#include <bit>
#include <cstdint>

#include "tasks.h"

// The requirement as an unsigned key in the same order: the sign bit flipped.
inline std::uint64_t sort_key(const Entry& e)
{
    return static_cast<std::uint64_t>(e.requirement) ^ (std::uint64_t{1} << 63);
}

inline bool key_less(const Entry& a, const Entry& b)
{
    return sort_key(a) < sort_key(b);
}

// The requirement a key stands for.
inline std::int64_t as_requirement(std::uint64_t key)
{
    return static_cast<std::int64_t>(key ^ (std::uint64_t{1} << 63));
}

struct Key_range {
    std::uint64_t low, high;
};

inline Key_range key_range(const Entry* first, std::uint32_t count)
{
    Key_range range{sort_key(first[0]), sort_key(first[0])};
    for (std::uint32_t i = 1; i < count; ++i) {
        range.low = std::min(range.low, sort_key(first[i]));
        range.high = std::max(range.high, sort_key(first[i]));
    }
    return range;
}

// A key range cut into equal buckets, about as many as there are tasks and
// at most 1 << most_bits, so that a bucket spans a fraction of the range.
struct Buckets {
    std::uint64_t low;
    int shift;
    std::uint32_t count;

    Buckets(Key_range range, std::uint32_t tasks, int most_bits)
        : low(range.low),
          shift(std::max(0, static_cast<int>(std::bit_width(range.high - range.low)) -
                                std::min(most_bits, static_cast<int>(std::bit_width(tasks))))),
          count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
    {
    }

    std::uint32_t of(const Entry& e) const { return static_cast<std::uint32_t>((sort_key(e) - low) >> shift); }
};
