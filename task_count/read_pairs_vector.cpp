// The vector path of read_pairs: on x86-64 with SSSE3, each value's sign
// and digits are found and joined sixteen bytes at a time; elsewhere there is
// no vector path, and read_pairs takes the portable one.
//
// A value's sixteen bytes are loaded whole: one compare finds where its
// digit run ends (a bit mask of the sixteen bytes), one shuffle moves the
// run to the right end of the register, and three multiply-adds join the
// digits into two numbers of eight digits; the eight-byte join of the
// portable path takes up to seven digits more, so that a token of up to 23
// bytes, leading zeros and all, is read here. It takes and refuses the same
// values as the portable path (read_number_inline), and a pair it refuses, or
// whose token is longer, ends the pairs read.
//
// Where a value starts waits on where the one before it ends, so that chain
// is kept short: one load of sixteen bytes and a few steps, where the
// portable path waits on a load for each eight digits and on the sign's.
// Finding every token of 64 bytes at once from a mask of their white space
// shortens it further but costs some 16 instructions a value more; it was
// measured and is not kept.
//
// Cost: a whole run on values of 12 and 13 digits counts about 41
// instructions a value beyond the read floor's with this path and about 71
// with the portable one; this path took 12 % less time than one that read
// the sign first. Checked against the portable
// path, its twin, by tests/read_number_test.cpp and the fuzz target
// tests/fuzz/fuzz_reader.cpp, both paths on every input.

#include "read_pairs.h"

#include <bit>
#include <cstdint>

#include "read_number.h"

#if defined(__x86_64__) || defined(_M_X64)

#include <tmmintrin.h>
#if defined(__GNUC__)
#include <cpuid.h>
#define SSSE3_CODE __attribute__((target("ssse3")))
#else
#include <intrin.h>
#define SSSE3_CODE
#endif

static_assert(sizeof(__m128i) <= widest_load, "the load of a value's sixteen bytes at the end mark");

// For a value whose digits start at byte `first` (0, or 1 after a sign) and
// end before byte `end`, entry 16 * first + end is the shuffle that moves
// them to the last end - first bytes of the register and zeroes the bytes
// before them. Entry 16 is first 0 and end 16: first 1 and end 0 has no
// digit and never reaches the table.
alignas(16) static constexpr auto align_run = [] {
    struct Table {
        std::int8_t at[33][16];
    } table{};
    for (int first = 0; first < 2; ++first)
        for (int end = first + 1; end <= 16; ++end)
            for (int i = 0; i < 16; ++i)
                table.at[16 * first + end][i] = static_cast<std::int8_t>(i >= 16 - (end - first) ? i - 16 + end : -128);
    return table;
}();

// Reads the value whose token starts at p, as read_number_inline does: the
// same values, but for tokens of 24 bytes or more, which it leaves to
// read_number. Returns where reading stands after it and the white byte
// that ends it, or nullptr where it does not take it.
//
// The sixteen bytes from p are loaded once; the sign and the digit run are
// found in them, so that where the next value starts waits on one load and
// a few steps, not on a load for each byte of this one. Up to seven digits
// past them are joined by the portable reader's eight-byte join.
SSSE3_CODE static inline const unsigned char* read_token_ssse3(const unsigned char* p, std::int64_t& value)
{
    const unsigned first = number_sign[*p];
    const std::uint64_t sign = negative_mask(*p);
    const __m128i digits = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digits, _mm_set1_epi8(9)), digits);
    // The sign, where there is one, counts with the run, so that where the run
    // ends needs no shift. A run to the end of the sixteen bytes ends there:
    // bit 16 says so, where the compiler can see that the mask is never 0,
    // which spares countr_zero a test.
    const auto run = static_cast<unsigned>(_mm_movemask_epi8(is_digit)) | first;
    const auto end = static_cast<unsigned>(std::countr_zero(~run | (1u << 16)));
    if (end == first)
        return nullptr;
    const __m128i aligned =
        _mm_shuffle_epi8(digits, _mm_load_si128(reinterpret_cast<const __m128i*>(align_run.at[16 * first + end])));
    const __m128i twos = _mm_maddubs_epi16(aligned, _mm_set1_epi16(1 << 8 | 10));
    const __m128i fours = _mm_madd_epi16(twos, _mm_set1_epi32(1 << 16 | 100));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights)));
    const auto low =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4))));
    std::uint64_t magnitude = high * 100000000 + low;
    unsigned length = end;
    if (end == 16) {
        // The eight bytes past the sixteen are loaded from where the token
        // starts, so that the load need not wait for where the run ends.
        const std::uint64_t bytes = number_digits::load8(p + 16);
        const auto more = static_cast<unsigned>(number_digits::digit_run(bytes));
        // A token of 24 bytes or more, all but 19 of its digits leading zeros
        // where it fits, ends the pairs read here: read_number reads it, on
        // the portable path.
        if (more == 8)
            return nullptr;
        if (more > 0)
            magnitude =
                magnitude * number_digits::power_of_ten[more] + number_digits::value(bytes, static_cast<int>(more));
        // Up to 19 digits fit 64 unsigned bits, and 19 fit a signed value up
        // to 2^63 - 1, or 2^63 after a '-'. A longer run, of at most 23
        // digits here, fits where all but its last 19 are zeros, so that the
        // magnitude joined modulo 2^64 is exact.
        if (more > 3 + first && !number_digits::few_zeros(p + first, more - 3 - first)) [[unlikely]]
            return nullptr;
        length += more;
        if (magnitude > (std::uint64_t{1} << 63) - 1 - sign)
            return nullptr;
    }
    p += length;
    if (!is_number_white(*p))
        return nullptr;
    value = static_cast<std::int64_t>((magnitude ^ sign) - sign);
    return p + 1;
}

// Skips white space, then reads the value there.
SSSE3_CODE static inline const unsigned char* read_next_token_ssse3(const unsigned char* p, std::int64_t& value)
{
    while (is_number_white(*p))
        ++p;
    return read_token_ssse3(p, value);
}

SSSE3_CODE static std::size_t read_pairs_ssse3(const unsigned char*& next, Entry* out, std::size_t max)
{
    // Where reading stands is kept in a local and stored to `next` once.
    const unsigned char* p = next;
    std::size_t pairs = 0;
    for (; pairs < max; ++pairs) {
        const unsigned char* after = read_next_token_ssse3(p, out[pairs].requirement);
        if (after != nullptr)
            after = read_next_token_ssse3(after, out[pairs].reward);
        if (after == nullptr)
            break;
        p = after;
    }
    next = p;
    return pairs;
}

static bool has_ssse3()
{
#if defined(__GNUC__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_SSSE3) != 0;
#else
    int info[4] = {};
    __cpuid(info, 1);
    return (info[2] & (1 << 9)) != 0;
#endif
}

Pairs_reader vector_pairs_reader()
{
    static const Pairs_reader reader = has_ssse3() ? read_pairs_ssse3 : nullptr;
    return reader;
}

#else

Pairs_reader vector_pairs_reader()
{
    return nullptr;
}

#endif
