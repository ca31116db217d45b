// The vector path of read_pairs: on x86-64 with SSSE3, each token's sign
// and digits are found and joined sixteen bytes at a time; elsewhere there is
// no vector path, and read_pairs takes the portable one.
//
// Where a token starts waits on where the one before it ends, so that chain
// is kept short: one load of sixteen bytes and a few steps, where the
// portable path waits on a load for each eight digits and on the sign's.
// What it costs, and what was measured and not kept: docs/how-it-works.md.
// Checked against the portable path, its twin, by tests/read_number_test.cpp
// and the fuzz target tests/fuzz/fuzz_reader.cpp, both paths on every input.

#include "read_pairs.h"

#include <algorithm>
#include <array>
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

// Tells the compiler what the code has made true where it cannot see it, so
// that it drops the tests that follow from it: g++, clang and MSVC; other
// compilers are told nothing. Never of what the input decides.
#if defined(__GNUC__)
#define KNOWN(condition) ((condition) ? void(0) : __builtin_unreachable())
#elif defined(_MSC_VER)
#define KNOWN(condition) __assume(condition)
#else
#define KNOWN(condition) void(0)
#endif

static_assert(sizeof(__m128i) <= widest_load, "the load of a token's sixteen bytes at the end mark");

// The shuffles that move a token's sign and digits, which end before byte
// digits_end, to the last digits_end bytes of the register and zero the
// bytes before them: the sixteen entries from align_digits[digits_end]. An
// entry with its top bit set makes a zero, and entry 16 + i takes the
// register's byte i. One unaligned load at an offset of digits_end bytes,
// where a table of sixteen-byte rows needed the offset multiplied; aligned
// to 32, so that no load crosses a cache line. The sign's byte, where there
// is one, is zeroed before the shuffle, so that it reads as a leading zero:
// one shuffle for tokens with a sign and without.
alignas(32) static constexpr auto align_digits = [] {
    std::array<std::int8_t, 32> window{};
    for (int i = 0; i < 32; ++i)
        window[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i < 16 ? -128 : i - 16);
    return window;
}();

// What a token's first byte tells, in one table, so that one register holds
// its address where three tables took three: how many bytes of sign come
// before the digits, 0 or 1 (number_sign); the mask of a '-' (number_negative);
// and what turns the bit mask of the sixteen bytes' digits into that of the
// bytes that end the token's sign and digits: bits 1 to 15 flipped and bit
// 16 set, and bit 0 flipped but after a sign, which counts with the digits.
struct Token_start {
    std::uint32_t digits_end_flip;
    std::int8_t negative_mask;
    std::uint8_t sign_length;
};
static constexpr auto token_start = [] {
    std::array<Token_start, 256> start{};
    for (std::size_t c = 0; c < start.size(); ++c)
        start[c] = {0x1ffff ^ std::uint32_t{number_sign[c]}, number_negative[c], number_sign[c]};
    return start;
}();

static_assert(std::all_of(token_start.begin(), token_start.end(),
                          [](const Token_start& start) { return start.digits_end_flip >> 16 == 1; }),
              "the bits that end a token's digits are never all 0 (KNOWN in read_token_ssse3)");

// The greatest value of a token's first sixteen bytes, its head, whose
// product with 10^more is at most 2^63, for `more` digits after them (0 to
// 7): past it the token's value passes 2^63, whatever those digits, which
// the careful path reports; at or below it, head * 10^more plus their value
// is exact in 64 bits, and the range test after it decides.
static constexpr auto greatest_head = [] {
    std::array<std::uint64_t, 8> head{};
    for (std::size_t more = 0; more < head.size(); ++more)
        head[more] = (std::uint64_t{1} << 63) / number_digits::power_of_ten[more];
    return head;
}();

// Reads the token at p, as read_number_inline does: the same values, but for
// tokens of 24 bytes or more, which it leaves to read_number. Returns where
// reading stands after it and the white byte that ends it, or nullptr where
// it does not take it.
//
// The sixteen bytes from p are loaded once: one compare finds where the
// digits end (a bit mask of the sixteen bytes), one shuffle moves them to
// the right end of the register, and three multiply-adds join them into two
// numbers of eight. Up to seven digits past the sixteen are joined by the
// portable path's eight-byte join: a token of up to 23 bytes, leading zeros
// and all, is read here.
SSSE3_CODE static inline const unsigned char* read_token_ssse3(const unsigned char* p, std::int64_t& value)
{
    const Token_start& start = token_start[*p];
    // Where the digits start: after the sign, where there is one.
    const unsigned first = start.sign_length;
    const auto mask = static_cast<std::uint64_t>(std::int64_t{start.negative_mask});
    // Each byte plus 128 - '0', wrapping: the digits become -128 to -119 as
    // signed bytes and every other byte is greater, so that one compare
    // finds the digits.
    const __m128i biased =
        _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(static_cast<char>(128 - '0')));
    const __m128i is_digit = _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 10), biased);
    // The bytes that end the sign and digits: one xor (Token_start) turns the
    // digits' bits into them and counts a sign with the digits, so that
    // where they end needs no shift. Digits to the end of the sixteen bytes
    // end there: bit 16 says so, set by the xor. The compiler is told that
    // the bits are never all 0, which spares countr_zero a test: where an or
    // set bit 16 to show it, every token counted that instruction more.
    const auto end_bits = static_cast<unsigned>(_mm_movemask_epi8(is_digit)) ^ start.digits_end_flip;
    KNOWN(end_bits != 0);
    const auto digits_end = static_cast<unsigned>(std::countr_zero(end_bits));
    // No digit: a sign alone, or no token.
    if (digits_end == first)
        return nullptr;
    // The digits' values, and 0 in every byte that is not a digit, the sign's
    // too.
    const __m128i digits = _mm_and_si128(_mm_xor_si128(biased, _mm_set1_epi8(-128)), is_digit);
    const __m128i aligned =
        _mm_shuffle_epi8(digits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(align_digits.data() + digits_end)));
    const __m128i twos = _mm_maddubs_epi16(aligned, _mm_set1_epi16(1 << 8 | 10));
    const __m128i fours = _mm_madd_epi16(twos, _mm_set1_epi32(1 << 16 | 100));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    // Lane 0 holds the value of the first eight of the sixteen bytes, so it is
    // the high half; lane 1 the last eight, the low half.
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights)));
    const auto low =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4))));
    std::uint64_t magnitude = high * 100000000 + low;
    unsigned length = digits_end;
    if (digits_end == 16) {
        // The eight bytes past the sixteen are loaded from where the token
        // starts, so that the load need not wait for where the digits end.
        const std::uint64_t bytes = number_digits::load8(p + 16);
        const auto more = static_cast<unsigned>(number_digits::leading_digits(bytes));
        // A token of 24 bytes or more ends the pairs read here: read_number
        // reads it, on the portable path. The head test below takes at most
        // 7 digits more.
        if (more == 8)
            return nullptr;
        // The head test, where a test that the digits before the last 19
        // are zeros was: it needs neither the token's bytes again nor where
        // its digits start, which g++ 12 then kept in a register of its own,
        // so that every token, short ones too, counts two to three
        // instructions fewer (callgrind), and one of 20 digits fourteen.
        if (magnitude > greatest_head[more]) [[unlikely]]
            return nullptr;
        if (more > 0)
            magnitude = magnitude * number_digits::power_of_ten[more] +
                        number_digits::join_digits(bytes, static_cast<int>(more));
        length += more;
        if (magnitude > (std::uint64_t{1} << 63) - 1 - mask)
            return nullptr;
    }
    p += length;
    if (!is_number_white(*p))
        return nullptr;
    value = static_cast<std::int64_t>((magnitude ^ mask) - mask);
    return p + 1;
}

// Skips white space, then reads the token there.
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
