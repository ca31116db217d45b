#pragma once
// Sort keys and their ranges, for the radix sort and the count.
//
// A requirement becomes an unsigned 64-bit key in the same order; a list's
// keys have a range (Key_range); a range is cut into equal slices by the
// leading bits of a key's distance from the least (Leading_bits) or by its
// lowest bits (Trailing_bits). Each slicing bounds its slice numbers by its
// template argument, so an array of max_count counters holds every slice.
// O(1) each; checked through the radix sort and the count they serve.

#include <algorithm>
#include <bit>
#include <cstdint>

inline constexpr std::uint64_t key_sign_bit = std::uint64_t{1} << 63;

// A requirement as an unsigned key in the same order: the sign bit flipped,
// written as adding it modulo 2^64, so that the compiler may fold it into
// the subtraction of the least key that every slicing makes.
inline std::uint64_t key_of_requirement(std::int64_t requirement)
{
    return static_cast<std::uint64_t>(requirement) + key_sign_bit;
}

inline std::int64_t requirement_of_key(std::uint64_t key)
{
    return static_cast<std::int64_t>(key - key_sign_bit);
}

// The keys of a list: the least, the greatest, and whether they stand in
// order. Built a key at a time, so that the reader can build it as it reads,
// with no pass of its own.
struct Key_range {
    std::uint64_t low = ~std::uint64_t{0}, high = 0;
    bool sorted = true;

    // Keys stand in order while each is at least every one before it, their
    // greatest: one comparison serves both.
    void add(std::uint64_t key)
    {
        sorted = sorted && key >= high;
        low = key < low ? key : low;
        high = key > high ? key : high;
    }

    // How many bits the distance from the least key to the greatest spans.
    int width() const { return static_cast<int>(std::bit_width(high - low)); }
};

// The range low..high (low < high) cut into equal slices by the leading
// `bits` bits of the distance from low, or as finely as the distances go:
// at most 1 << bits slices, and bits is at most max_bits.
template <int max_bits> struct Leading_bits {
    static_assert(max_bits >= 1 && max_bits < 32);
    static constexpr std::uint32_t max_count = std::uint32_t{1} << max_bits;
    std::uint64_t low, high;
    int shift;
    std::uint32_t count;

    Leading_bits(const Key_range& range, int bits)
        : low(range.low),
          high(range.high),
          shift(std::max(0, range.width() - std::min(bits, max_bits))),
          count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
    {
    }

    std::uint32_t of(std::uint64_t key) const { return static_cast<std::uint32_t>((key - low) >> shift); }

    // The least and the greatest key slice s can hold.
    std::uint64_t lowest(std::uint32_t s) const { return low + (std::uint64_t{s} << shift); }
    std::uint64_t highest(std::uint32_t s) const
    {
        const std::uint64_t top = std::uint64_t{s} << shift | ((std::uint64_t{1} << shift) - 1);
        return low + std::min(top, high - low);
    }
};

// The keys from low on cut by the lowest `bits` bits (at most max_bits) of
// their distance from low: 1 << bits slices.
template <int max_bits> struct Trailing_bits {
    static_assert(max_bits >= 1 && max_bits < 32);
    static constexpr std::uint32_t max_count = std::uint32_t{1} << max_bits;
    std::uint64_t low;
    std::uint64_t mask;
    std::uint32_t count;

    Trailing_bits(std::uint64_t least, int bits)
        : low(least),
          mask((std::uint64_t{1} << std::min(bits, max_bits)) - 1),
          count(static_cast<std::uint32_t>(mask) + 1)
    {
    }

    std::uint32_t of(std::uint64_t key) const { return static_cast<std::uint32_t>((key - low) & mask); }
};
