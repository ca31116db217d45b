// The pawns programs' integer reader against the standard stream extraction.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "read_value.h"

namespace {

// Reads up to `count` values the way the programs do, each into a variable
// that starts at 0, and the same with stream extraction.
void expect_like_stream(const std::string& text, int count)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    static Value_source source;
    read_from_file(source, file, true);
    std::istringstream stream(text);
    for (int i = 0; i < count; ++i) {
        std::int32_t got = 0, expected = 0;
        const bool ok = read_value(source, got);
        stream >> expected;
        ASSERT_EQ(ok, !stream.fail()) << '"' << text << "\" value " << i;
        ASSERT_EQ(got, expected) << '"' << text << "\" value " << i;
    }
    std::fclose(file);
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

}  // namespace
