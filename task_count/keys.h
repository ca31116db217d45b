#pragma once
// Keys, their range, and the range cut into equal spans, for the count and
// its sort.
//
// A requirement becomes an unsigned 64-bit key in the same order; a list's
// keys have a range (Key_range); the range is cut into equal spans by the
// leading bits of a key's offset from the least key (Spans). O(1) each;
// checked through the sort and the count they serve.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

inline constexpr std::uint64_t key_sign_bit = std::uint64_t{1} << 63;

// A requirement as an unsigned key in the same order: the sign bit flipped,
// written as adding it modulo 2^64, so that the compiler may fold it into
// the subtraction of the least key that the spans make.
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

    // The bit width of the offset of the greatest key from the least.
    int width() const { return static_cast<int>(std::bit_width(high - low)); }
};

// The range low..high (low < high) cut into equal spans by the leading
// `bits` bits (at most max_bits) of a key's offset from low, or as finely as
// the offsets go: at most 1 << bits spans, each holding the keys whose
// offsets agree above their lowest `shift` bits. The count cuts the range
// into parts, and takes them 2^part_bits at a time as bands.
template <int max_bits> struct Spans {
    static_assert(max_bits >= 1 && max_bits < 32);
    static constexpr std::uint32_t max_count = std::uint32_t{1} << max_bits;
    std::uint64_t low, high;
    int shift;
    std::uint32_t count;

    Spans(const Key_range& range, int bits)
        : low(range.low),
          high(range.high),
          shift(std::max(0, range.width() - std::min(bits, max_bits))),
          count(static_cast<std::uint32_t>((range.high - range.low) >> shift) + 1)
    {
    }

    // The spans of `finer` taken 2^(finer_bits - max_bits) at a time: span b
    // holds finer's spans from b << (finer_bits - max_bits), up to the next
    // span's.
    template <int finer_bits>
    explicit Spans(const Spans<finer_bits>& finer)
        : low(finer.low),
          high(finer.high),
          shift(finer.shift + (finer_bits - max_bits)),
          count(((finer.count - 1) >> (finer_bits - max_bits)) + 1)
    {
        static_assert(finer_bits > max_bits);
    }

    // The span's number as an index: a 64-bit one, which needs no widening
    // where it indexes an array, one instruction a task in each of the
    // count's two passes (callgrind). Also in two steps, for add_up_bands,
    // which keeps the offset for its or.
    std::size_t of(std::uint64_t key) const { return of_offset(offset_of(key)); }
    std::uint64_t offset_of(std::uint64_t key) const { return key - low; }
    std::size_t of_offset(std::uint64_t offset) const { return static_cast<std::size_t>(offset >> shift); }

    // The least and the greatest key span b can hold.
    std::uint64_t lowest(std::uint32_t b) const { return low + (std::uint64_t{b} << shift); }
    std::uint64_t highest(std::uint32_t b) const
    {
        const std::uint64_t top = std::uint64_t{b} << shift | ((std::uint64_t{1} << shift) - 1);
        return low + std::min(top, high - low);
    }
};
