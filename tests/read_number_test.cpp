// task_count's reader (read_number.*) against the plain parser: from a real
// file, and from memory through blocks of every size.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform.h"
#include "read_number.h"
#include "read_number_check.h"
#include "read_pairs.h"
#include "task_count.h"
#include "work_dir.h"

#if defined(__x86_64__) || defined(_M_X64)
#if defined(__GNUC__)
#include <cpuid.h>
#else
#include <intrin.h>
#endif
#endif

namespace {

// Whether the processor has SSSE3, asked of cpuid here on its own: leaf 1,
// bit 9 of ECX. False where there is no cpuid (not x86-64).
bool processor_has_ssse3()
{
#if defined(__x86_64__) || defined(_M_X64)
#if defined(__GNUC__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c >> 9 & 1) != 0;
#else
    int info[4] = {};
    __cpuid(info, 1);
    return (info[2] >> 9 & 1) != 0;
#endif
#else
    return false;
#endif
}

// The first test of the file, so that no test has switched paths yet: from
// start-up, pairs are read on the vector path exactly where the processor
// reports SSSE3, and on the portable one elsewhere (where a processor without
// it is emulated, a choice made on another feature bit shows here).
TEST(ReadNumber, VectorPathExactlyWhereTheProcessorHasSsse3)
{
    EXPECT_EQ(vector_pairs_in_use(), processor_has_ssse3());
    EXPECT_EQ(vector_pairs_reader() != nullptr, processor_has_ssse3());
}

// Reads text from a real file, value after value, with task_count's reader
// and with the plain parser, until the first error or the end of the text;
// then the same from memory through blocks of a few sizes. Returns what
// differs first.
std::string difference_from_plain(const std::string& text)
{
    // A name of its own, since other runs of the tests may share the folder.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("read-number-test-" + std::to_string(std::random_device{}()) + ".in"))
                                        .string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    System_file file = 0;
    if (open_input(path.c_str(), file) != 0)
        return "cannot open " + path;
    start_reading(file, reader_checks::room);
    std::string difference = reader_checks::task_reader(text, INT_MAX);
    close_file(file);
    std::filesystem::remove(path);
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}})
        if (difference.empty() && !(difference = reader_checks::task_reader_in_blocks(text, block, INT_MAX)).empty())
            difference += ", block of " + std::to_string(block);
    return difference;
}

// The reader on tokens of every number of digits, with signs, leading zeros
// and every kind of end, against the plain parser. Tokens stand both far
// from the end of a 64 KiB block and close to it, where the reader takes its
// careful path.
TEST(ReadNumber, ReaderAgreesWithPlainParser)
{
    std::string tokens;
    for (int digits = 1; digits <= 26; ++digits)
        for (const char* sign : {"", "-", "+"})
            for (int zeros : {0, 1, 3, 20})
                for (char end : {' ', '\n', '\t'}) {
                    std::string significant;
                    for (int i = 0; i < digits; ++i)
                        significant += static_cast<char>('1' + (i + digits) % 9);
                    tokens += sign + std::string(static_cast<std::size_t>(zeros), '0') + significant + end;
                }
    std::vector<std::string> bad = {"12x", "1-2", "-", "+", "--1", "+-1", "9223372036854775808", "-9223372036854775809",
                                    "00000000000000000000000099999999999999999999",
                                    // 20 digits whose value modulo 2^64 lies in range: 1, -1, 5.
                                    "18446744073709551617", "-18446744073709551617", "018446744073709551621",
                                    // 20 digits whose value wraps past 2^64 more than once.
                                    "99999999999999999999", "-99999999999999999999",
                                    // One past the ends, long by leading zeros: 20 to 23 bytes.
                                    "09223372036854775808", "-09223372036854775809", "00009223372036854775808",
                                    "-0009223372036854775809"};
    // The ends themselves, in the same forms.
    for (const char* end :
         {"09223372036854775807", "-09223372036854775808", "00009223372036854775807", "-0009223372036854775808"})
        tokens += std::string(end) + ' ';
    // Long runs refused only by a digit that is not '0' before their last 19,
    // at each place the reader checks eight bytes at a time or fewer.
    std::vector<std::string> bad_after_zeros;
    for (std::size_t place = 0; place < 12; ++place) {
        std::string zeros(12, '0');
        zeros[place] = '1';
        bad_after_zeros.push_back(zeros + "0000000000000000001");
        std::string negative(1, '-');
        negative.append(zeros).append("9223372036854775807");
        bad_after_zeros.push_back(negative);
    }
    bad.insert(bad.end(), bad_after_zeros.begin(), bad_after_zeros.end());
    // The bytes on either side of the digits ('/' and ':'), and those that
    // the vector path's biased compare wraps to the digits' neighbours (0x80
    // to 0x89 and 0xb0 to 0xb9), before the digits, after one and after
    // fifteen, as the sixteenth byte: none is a digit.
    for (const int end : {0x2f, 0x3a, 0x80, 0x89, 0xb0, 0xb9, 0xff})
        for (const char* digits : {"1", "123456789012345"}) {
            bad.push_back(std::string(digits) + static_cast<char>(end));
            bad.push_back(std::string(1, static_cast<char>(end)) + digits);
        }
    // Runs of 20 to 24 digits, after a sign or none: tokens of 20 to 25 bytes,
    // which the vector path reads from its two loads. Leading zeros and
    // 18446744073709551617, which wraps to 1, and a single '1' at each of the
    // places before the last 19 digits, whose value modulo 2^64 lies in range
    // but at the 10^19 place: only a look at each of those places refuses them.
    for (std::size_t digits = 20; digits <= 24; ++digits)
        for (const char* sign : {"", "+", "-"}) {
            bad.push_back(sign + std::string(digits - 20, '0') + "18446744073709551617");
            for (std::size_t place = 0; place < digits - 19; ++place) {
                std::string high(digits - 19, '0');
                high[place] = '1';
                bad.push_back(sign + high + "0000000000000000001");
            }
        }
    int texts = 0;
    for (std::size_t padding :
         {std::size_t{0}, std::size_t{65536 - 40}, std::size_t{65536 - 17}, std::size_t{65536 - 3}}) {
        const std::string blank(padding, ' ');
        ASSERT_EQ(difference_from_plain(blank + tokens), "") << "padding " << padding;
        ++texts;
        for (const std::string& token : bad) {
            // The first value read in a block takes the careful path; those after it, the inline one,
            // and, where a pair ends in white space, read_pairs too.
            for (const std::string& text : {token + " 5", "7 " + token + " 5", "7 " + token, "7 " + token + " 5\n"}) {
                ASSERT_EQ(difference_from_plain(blank + text), "") << '"' << text << "\" after padding " << padding;
                ++texts;
            }
        }
    }
    // 18 tokens, then 12 places of two kinds, then 7 ending bytes at 2 places
    // after 2 counts of digits, then 5 lengths of 3 signs, each with one
    // wrapped token and one token a place (1 to 5 places).
    EXPECT_EQ(bad.size(), std::size_t{18 + 2 * 12 + 7 * 2 * 2 + 3 * (5 + (1 + 2 + 3 + 4 + 5))});
    EXPECT_EQ(texts, 4 * (1 + 4 * static_cast<int>(bad.size())));
}

// Whole runs of the program on tokens of 20 to 23 bytes whose value modulo
// 2^64 lies in range: each is refused, with its report, wherever it stands.
TEST(ReadNumber, WrappingTokensThroughTheProgram)
{
    struct Case {
        std::string input, token, place;
    };
    const std::vector<Case> cases = {
        {"2 0\n1 1\n0018446744073709551617 5\n", "0018446744073709551617", "requirement of task 2"},
        {"2 0\n1 1\n5 +018446744073709551617\n", "+018446744073709551617", "reward of task 2"},
        {"1 -00018446744073709551617\n1 1\n", "-00018446744073709551617", "starting level"},
        {"2 1\n00000000000000000000001 1\n1 1\n", "", ""},
    };
    for (const Case& c : cases) {
        const Answered_run run = run_on_input(TASK_COUNT, "solving.in", c.input, "solving.out");
        const bool bad = !c.token.empty();
        EXPECT_EQ(run.status, bad ? invalid_numeric_format : 0) << c.input;
        EXPECT_EQ(run.answer, bad ? "" : "2\r\n") << c.input;
        EXPECT_EQ(run.console, bad ? text_line("Runtime error 106: invalid numeric format: \"" + c.token +
                                               "\" does not fit 64 bits (" + c.place + " in solving.in)")
                                   : "")
            << c.input;
        EXPECT_EQ(run.errors, "") << c.input;
        EXPECT_EQ(in_process::check_tasks(c.input), "") << c.input;
    }
}

// Every token of a value in range, in every form the manual allows (a '+',
// any number of leading zeros, any white byte after it), is read by
// read_pairs(pairs, 2), both pairs in the one call, as the plain parser reads
// it: none falls to read_number, whose careful path reads byte by byte. On
// the vector path a token of 24 bytes or more is read by no pair call: it
// ends the pairs read, and read_number reads it inline. Reads each token through the path read_pairs
// takes, and counts them in `read`.
void read_every_token_by_pairs(bool vector, int& read)
{
    const std::vector<std::string> values = {"0",
                                             "7",
                                             "123456789012",
                                             "999999999999999999",
                                             "1000000000000000000",
                                             "9223372036854775807",
                                             "-1",
                                             "-9223372036854775808",
                                             "-999999999999999999"};
    const std::string white = " \t\n\v\f\r";
    std::vector<std::string> tokens;
    for (const std::string& value : values)
        for (const char* sign : {"", "+"})
            for (std::size_t zeros = 0; zeros <= 40; ++zeros) {
                const bool negative = value[0] == '-';
                if (negative && *sign != 0)
                    continue;
                tokens.push_back((negative ? "-" : sign) + std::string(zeros, '0') + value.substr(negative));
            }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const std::string text =
            "1 " + token + white[i % 6] + token + "\r\n" + token + white[(i + 1) % 6] + token + white[(i + 2) % 6];
        std::int64_t expected = 0, first = 0;
        ASSERT_TRUE(plain::value_of(token, INT64_MIN, INT64_MAX, expected)) << token;
        start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), reader_checks::room);
        ASSERT_EQ(read_number(first, INT64_MIN, INT64_MAX), 0);
        Entry pairs[2] = {};
        const std::size_t whole = (!vector || token.size() <= 23) ? 2 : 0;
        ASSERT_EQ(read_pairs(pairs, 2), whole) << '"' << token << '"';
        for (std::size_t pair = 0; pair < 2; ++pair) {
            if (pair >= whole) {
                ASSERT_EQ(read_number(pairs[pair].requirement, INT64_MIN, INT64_MAX), 0) << token;
                ASSERT_EQ(read_number(pairs[pair].reward, INT64_MIN, INT64_MAX), 0) << token;
            }
            ASSERT_EQ(pairs[pair].requirement, expected) << '"' << token << '"';
            ASSERT_EQ(pairs[pair].reward, expected) << '"' << token << '"';
        }
        ++read;
    }
}

// Tokens: 6 values of either sign form and 3 negative ones, each with 0 to 40 zeros.
constexpr int every_token = (6 * 2 + 3) * 41;

TEST(ReadNumber, EveryTokenInRangeReadByPairsOnThePortablePath)
{
    ASSERT_FALSE(use_vector_pairs(false));
    int read = 0;
    read_every_token_by_pairs(false, read);
    use_vector_pairs(true);
    if (!HasFatalFailure()) {
        EXPECT_EQ(read, every_token);
    }
}

TEST(ReadNumber, EveryTokenInRangeReadByPairsOnTheVectorPath)
{
    if (!use_vector_pairs(true))
        GTEST_SKIP() << "no vector path on this processor";
    int read = 0;
    read_every_token_by_pairs(true, read);
    if (!HasFatalFailure()) {
        EXPECT_EQ(read, every_token);
    }
}

// The reader loads up to 16 bytes at a value's first byte, the end mark
// included, and eight bytes past those: the room the reader states
// (input_block_room) must hold them past a full block. Read through a room
// of exactly that size, with the block's last value starting at every offset
// of its last 16 bytes, short or long, cut by the block's end or not.
TEST(ReadNumber, FullBlockThroughTheStatedRoom)
{
    const std::vector<std::string> lasts = {"9", "-12345678901234", "+0000000000000000000000012"};
    int cases = 0;
    for (const std::string& last : lasts)
        for (std::size_t offset = input_block_size - 16; offset < input_block_size; ++offset) {
            std::string text = "1 ";
            while (text.size() + 4 < offset)
                text += "7 5\n";
            text.append(offset - text.size(), ' ');
            text += last + " 3\n4 " + last + "\n";
            ASSERT_EQ(reader_checks::task_reader_in_blocks(text, input_block_size, INT_MAX), "")
                << last << " at " << offset;
            ++cases;
        }
    EXPECT_EQ(cases, 3 * 16);
}

// Values at the ends of the 64-bit range and one past them, with one digit
// more, of 20 digits whose value modulo 2^64 lies in range, and long only by
// their leading zeros (at the vector path's head test: 20 to 23 bytes, one
// at each end and one past it), cut by a block's end at every position:
// each reads as it does whole. The same for the task count, read as 32
// bits, in a whole run.
TEST(ReadNumber, LimitsCutAtEveryPosition)
{
    const std::vector<std::string> wide = {"9223372036854775807",
                                           "-9223372036854775808",
                                           "9223372036854775808",
                                           "-9223372036854775809",
                                           "92233720368547758070",
                                           "-92233720368547758080",
                                           "+9223372036854775807",
                                           "09223372036854775807",
                                           "09223372036854775808",
                                           "-09223372036854775808",
                                           "-09223372036854775809",
                                           "00009223372036854775807",
                                           "00009223372036854775808",
                                           "-0009223372036854775808",
                                           "-0009223372036854775809",
                                           "18446744073709551617",
                                           "-18446744073709551617",
                                           "000000000000000000000001",
                                           "-00000000000000000000009223372036854775808"};
    int cuts = 0;
    for (const std::string& token : wide)
        for (std::size_t cut = 0; cut <= token.size() + 1; ++cut, ++cuts) {
            const std::string head = "1 0 ";
            const std::string text = head + token + " 5\n";
            ASSERT_EQ(reader_checks::task_reader_in_blocks(text, head.size() + cut, INT_MAX), "")
                << token << " cut after " << cut;
            ASSERT_EQ(in_process::check_tasks(text, head.size() + cut), "") << token << " cut after " << cut;
        }
    const std::vector<std::string> narrow = {"2147483647",  "-2147483648",  "2147483648", "-2147483649",
                                             "21474836470", "-21474836480", "0000000001"};
    for (const std::string& token : narrow)
        for (std::size_t cut = 0; cut <= token.size() + 1; ++cut, ++cuts) {
            const std::string head = " ";
            const std::string text = head + token + " 0\n1 1\n";
            ASSERT_EQ(in_process::check_tasks(text, head.size() + cut), "") << token << " cut after " << cut;
        }
    std::size_t expected = 0;
    for (const auto* tokens : {&wide, &narrow})
        for (const std::string& token : *tokens)
            expected += token.size() + 2;
    EXPECT_EQ(cuts, static_cast<int>(expected));
}

// A value read for a narrower range, as the task count is, on the inline
// path (after a first value) and on the careful one (at the end of the
// input): refused exactly when it lies outside that range.
TEST(ReadNumber, NarrowRangeOnEveryPath)
{
    const std::vector<std::string> tokens = {"2147483647",  "-2147483648", "2147483648", "-2147483649",
                                             "21474836470", "0000000001",  "4294967297"};
    int cases = 0;
    for (const std::string& token : tokens)
        for (const char* after : {" ", ""}) {
            const std::string text = "7 " + token + after;
            start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), reader_checks::room);
            std::int64_t first = 0, value = 0, expected = 0;
            ASSERT_EQ(read_number(first, INT64_MIN, INT64_MAX), 0);
            const bool fits = plain::value_of(token, INT32_MIN, INT32_MAX, expected);
            const int error = read_number(value, INT32_MIN, INT32_MAX);
            ASSERT_EQ(error, fits ? 0 : invalid_numeric_format) << '"' << text << '"';
            ASSERT_EQ(value, fits ? expected : 0) << '"' << text << '"';
            ++cases;
        }
    EXPECT_EQ(cases, 14);
}

// Every check above reads pairs on the vector path too where the processor
// has one; where it has none, that half of them cannot run, and this says so.
TEST(ReadNumber, VectorPathOnThisProcessor)
{
    if (vector_pairs_reader() == nullptr)
        GTEST_SKIP() << "no vector path on this processor: pairs were read on the portable path alone";
    EXPECT_TRUE(use_vector_pairs(true));
    EXPECT_FALSE(use_vector_pairs(false));
    EXPECT_TRUE(use_vector_pairs(true));
}

}  // namespace
