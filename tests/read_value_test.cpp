// The pawns programs' integer reader against the standard stream extraction.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "reader_checks.h"

namespace {

// Reads up to `count` values the way the programs do, each into a variable
// that starts at 0, and the same with stream extraction: from a real file,
// and from memory through blocks of a few sizes.
void expect_like_stream(const std::string& text, int count)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    static Value_source source;
    read_from_file(source, file, true);
    EXPECT_EQ(reader_checks::pawns_reader(source, text, count), "") << '"' << text << '"';
    std::fclose(file);
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, value_block_size})
        EXPECT_EQ(reader_checks::pawns_reader_in_blocks(text, block, count), "")
            << '"' << text << "\", block of " << block;
}

TEST(ReadValue, Examples)
{
    using namespace std::string_literals;
    for (const std::string& text :
         {"5-3"s, "12abc 7"s, " \t\r\n\v\f42"s, "+7 -0 -2147483648 2147483647"s, "2147483648 1"s, "-2147483649 1"s,
          "- 5"s, "+-5"s, "0x1A"s, "00000000000000000000012 3"s, ""s, "   "s, "\0 5"s, "7\0 5"s})
        expect_like_stream(text, 4);
}

TEST(ReadValue, AgreesWithStreamOnRandomText)
{
    std::mt19937 rng(3);
    const std::string alphabet = "0123456789999  \t\r\n\v\f--++xa\x01";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int size = std::uniform_int_distribution<int>(0, 30)(rng);
        for (int i = 0; i < size; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
        expect_like_stream(text, 8);
    }
}

// The ends of the 32-bit range, one past them, and the limit with a digit
// more, cut by a block's end at every position: each reads as it does whole.
TEST(ReadValue, LimitsCutAtEveryPosition)
{
    const std::vector<std::string> tokens = {"2147483647",  "-2147483648",  "2147483648",  "-2147483649",
                                             "21474836470", "-21474836480", "+2147483647", "00000000002147483647"};
    for (const std::string& token : tokens)
        for (std::size_t cut = 0; cut <= token.size(); ++cut) {
            const std::string head = "3 ";
            const std::string text = head + token + " 5";
            EXPECT_EQ(reader_checks::pawns_reader_in_blocks(text, head.size() + cut, 3), "")
                << token << " cut after " << cut;
        }
}

}  // namespace
