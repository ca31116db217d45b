// The pawns programs' integer reader against the standard stream extraction.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "read_value_check.h"
#include "work_dir.h"

namespace {

// Reads up to `count` values the way the programs do, each into a variable
// that starts at 0, and the same with stream extraction: from a real file,
// and from memory through blocks of a few sizes. Returns what differs first.
std::string difference_from_stream(const std::string& text, int count)
{
    // A file of a name of its own, not std::tmpfile, which under Wine failed
    // now and then while other tests ran beside this one.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("read-value-test-" + std::to_string(std::random_device{}()) + ".in"))
            .string();
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        if (file != nullptr)
            std::fclose(file);
        return "cannot write " + path;
    }
    std::rewind(file);
    static Value_source source;
    read_from_file(source, file, true);
    std::string difference = reader_checks::pawns_reader(source, text, count);
    std::fclose(file);
    std::remove(path.c_str());
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, value_block_size})
        if (difference.empty() && !(difference = reader_checks::pawns_reader_in_blocks(text, block, count)).empty())
            difference += ", block of " + std::to_string(block);
    return difference;
}

TEST(ReadValue, Examples)
{
    using namespace std::string_literals;
    for (const std::string& text :
         {"5-3"s, "12abc 7"s, " \t\r\n\v\f42"s, "+7 -0 -2147483648 2147483647"s, "2147483648 1"s, "-2147483649 1"s,
          "- 5"s, "+-5"s, "0x1A"s, "00000000000000000000012 3"s, ""s, "   "s, "\0 5"s, "7\0 5"s})
        EXPECT_EQ(difference_from_stream(text, 4), "") << '"' << text << '"';
}

TEST(ReadValue, AgreesWithStreamOnRandomText)
{
    std::mt19937 rng(3);
    const std::string alphabet = "0123456789999  \t\r\n\v\f--++xa\x01";
    std::vector<std::string> texts(20000);
    for (std::string& text : texts) {
        const int size = std::uniform_int_distribution<int>(0, 30)(rng);
        for (int i = 0; i < size; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
    }
    std::size_t checked = 0;
    for (const std::string& text : texts) {
        ASSERT_EQ(difference_from_stream(text, 8), "") << '"' << text << '"';
        ++checked;
    }
    EXPECT_EQ(checked, texts.size());
}

// Values in every form the manual allows (a sign, any number of leading
// zeros, any white byte after them) and values of ten digits or more that a
// 32-bit sum wraps into range, each read as stream extraction reads it, from
// a file and through blocks of every size the checks use.
TEST(ReadValue, LeadingZerosSignsAndTenDigits)
{
    // 18446744073709551617 is 1 modulo 2^64: a sum of 64 bits wraps it into range.
    const std::vector<std::string> values = {
        "0",          "7",          "2147483647",  "-2147483648", "2147483648",           "-2147483649",
        "1000000000", "4294967303", "-4294967289", "12345678901", "18446744073709551617", "-18446744073709551617"};
    const std::string white = " \t\n\v\f\r";
    int texts = 0;
    for (const std::string& value : values)
        for (const char* sign : {"", "+"})
            for (std::size_t zeros : {0, 1, 7, 8, 9, 15, 16, 17, 30}) {
                const bool negative = value[0] == '-';
                if (negative && *sign != 0)
                    continue;
                std::string token = negative ? "-" : sign;
                token.append(zeros, '0').append(value, negative ? 1 : 0);
                std::string text = "3";
                text.append(1, white[zeros % 6])
                    .append(token)
                    .append(1, white[texts % 6])
                    .append(token)
                    .append("\r\n5");
                ASSERT_EQ(difference_from_stream(text, 4), "") << '"' << text << '"';
                ++texts;
            }
    EXPECT_EQ(texts, (8 * 2 + 4) * 9);
}

// Whole runs of the programs on a header whose second value is beyond 32
// bits but 1 modulo 2^64, plain and padded: it reads as the nearest 32-bit
// value and fails, so that the two programs that hold the board refuse a
// width too large and find no pawn on a width too small.
TEST(ReadValue, WrappingValueThroughThePrograms)
{
    struct Case {
        const char* program;
        std::string input;
        int status;
        std::string answer, errors;
    };
    const std::string too_wide = "m = 2147483647 is above the limit ";
    const std::vector<Case> cases = {
        {PAWN_REACH, "3 18446744073709551617 5", 1, "", text_line("pawn_reach: " + too_wide + "500")},
        {PAWN_REACH, "3 +00018446744073709551617 5", 1, "", text_line("pawn_reach: " + too_wide + "500")},
        {PAWN_REACH, "3 -18446744073709551617 5", 0, text_line("NO"), ""},
        {PAWN_SIM, "3 18446744073709551617 5", 1, "", text_line("pawn_sim: " + too_wide + "198")},
        {PAWN_SIM, "3 00018446744073709551617 5", 1, "", text_line("pawn_sim: " + too_wide + "198")},
        {PAWN_SIM, "3 -0018446744073709551617 5", 0, "NO", ""},
    };
    for (const Case& c : cases) {
        const Answered_run run = run_on_input(c.program, "pawns.in", c.input, "pawns.out");
        EXPECT_EQ(run.status, c.status) << c.program << " on " << c.input;
        EXPECT_EQ(run.answer, c.answer) << c.program << " on " << c.input;
        EXPECT_EQ(run.errors, c.errors) << c.program << " on " << c.input;
        EXPECT_EQ(run.console, "") << c.program << " on " << c.input;
    }
}

// The ends of the 32-bit range, one past them, and the limit with a digit
// more, cut by a block's end at every position: each reads as it does whole.
TEST(ReadValue, LimitsCutAtEveryPosition)
{
    const std::vector<std::string> tokens = {"2147483647",  "-2147483648",  "2147483648",  "-2147483649",
                                             "21474836470", "-21474836480", "+2147483647", "00000000002147483647"};
    int cuts = 0;
    for (const std::string& token : tokens)
        for (std::size_t cut = 0; cut <= token.size(); ++cut, ++cuts) {
            const std::string head = "3 ";
            const std::string text = head + token + " 5";
            ASSERT_EQ(reader_checks::pawns_reader_in_blocks(text, head.size() + cut, 3), "")
                << token << " cut after " << cut;
        }
    std::size_t expected = 0;
    for (const std::string& token : tokens)
        expected += token.size() + 1;
    EXPECT_EQ(cuts, static_cast<int>(expected));
}

}  // namespace
