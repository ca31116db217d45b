// task_count's reader against the plain parser: from a real file, and from
// memory through blocks of every size.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "in_process.h"
#include "read_number.h"
#include "reader_checks.h"
#include "platform.h"

namespace {

// Reads text from a real file, value after value, with task_count's reader
// and with the plain parser, until the first error or the end of the text;
// then the same from memory through blocks of a few sizes.
void expect_reader_like_plain(const std::string& text, const std::string& what)
{
    const std::string path = (std::filesystem::temp_directory_path() / "task-reader-test.in").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    System_file file = 0;
    ASSERT_EQ(open_input(path.c_str(), file), 0);
    start_reading(file);
    EXPECT_EQ(reader_checks::task_reader(text, INT_MAX), "") << what;
    EXPECT_EQ(close_file(file), 0);
    std::filesystem::remove(path);
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{64}})
        EXPECT_EQ(reader_checks::task_reader_in_blocks(text, block, INT_MAX), "") << what << ", block of " << block;
}

// The reader on digit runs of every length, with signs, leading zeros and
// every kind of end, against the plain parser. Runs stand both far from the
// end of a 64 KiB block and close to it, where the reader takes its careful
// path.
TEST(TaskReader, ReaderAgreesWithPlainParser)
{
    std::string tokens;
    for (int digits = 1; digits <= 26; ++digits)
        for (const char* sign : {"", "-", "+"})
            for (int zeros : {0, 1, 3, 20})
                for (char end : {' ', '\n', '\t'}) {
                    std::string run;
                    for (int i = 0; i < digits; ++i)
                        run += static_cast<char>('1' + (i + digits) % 9);
                    tokens += sign + std::string(static_cast<std::size_t>(zeros), '0') + run + end;
                }
    const std::vector<std::string> bad = {"12x",
                                          "1-2",
                                          "-",
                                          "+",
                                          "--1",
                                          "+-1",
                                          "9223372036854775808",
                                          "-9223372036854775809",
                                          "00000000000000000000000099999999999999999999",
                                          // 20 digits whose value modulo 2^64 lies in range: 1, -1, 5.
                                          "18446744073709551617",
                                          "-18446744073709551617",
                                          "018446744073709551621"};
    for (std::size_t padding :
         {std::size_t{0}, std::size_t{65536 - 40}, std::size_t{65536 - 17}, std::size_t{65536 - 3}}) {
        const std::string blank(padding, ' ');
        expect_reader_like_plain(blank + tokens, "padding " + std::to_string(padding));
        for (const std::string& token : bad) {
            // The first value read in a block takes the careful path; those after it, the inline one.
            expect_reader_like_plain(blank + token + " 5", token + " after padding " + std::to_string(padding));
            expect_reader_like_plain(blank + "7 " + token + " 5",
                                     token + " after a value after padding " + std::to_string(padding));
            expect_reader_like_plain(blank + "7 " + token,
                                     token + " at the end after padding " + std::to_string(padding));
        }
    }
}

// Values at the ends of the 64-bit range and one past them, with one digit
// more, of 20 digits whose value modulo 2^64 lies in range, and long only by
// their leading zeros, cut by a block's end at every position: each reads as
// it does whole. The same for the task count, read as 32 bits, in a whole run.
TEST(TaskReader, LimitsCutAtEveryPosition)
{
    const std::vector<std::string> wide = {"9223372036854775807",  "-9223372036854775808", "9223372036854775808",
                                           "-9223372036854775809", "92233720368547758070", "-92233720368547758080",
                                           "+9223372036854775807", "09223372036854775807", "18446744073709551617",
                                           "-18446744073709551617", "000000000000000000000001",
                                           "-00000000000000000000009223372036854775808"};
    for (const std::string& token : wide)
        for (std::size_t cut = 0; cut <= token.size() + 1; ++cut) {
            const std::string head = "1 0 ";
            const std::string text = head + token + " 5\n";
            EXPECT_EQ(reader_checks::task_reader_in_blocks(text, head.size() + cut, INT_MAX), "")
                << token << " cut after " << cut;
            EXPECT_EQ(in_process::check_tasks(text, head.size() + cut), "") << token << " cut after " << cut;
        }
    const std::vector<std::string> narrow = {"2147483647",  "-2147483648",  "2147483648", "-2147483649",
                                             "21474836470", "-21474836480", "0000000001"};
    for (const std::string& token : narrow)
        for (std::size_t cut = 0; cut <= token.size() + 1; ++cut) {
            const std::string head = " ";
            const std::string text = head + token + " 0\n1 1\n";
            EXPECT_EQ(in_process::check_tasks(text, head.size() + cut), "") << token << " cut after " << cut;
        }
}

// A value read for a narrower range, as the task count is, on the inline
// path (after a first value) and on the careful one (at the end of the
// input): refused exactly when it lies outside that range.
TEST(TaskReader, NarrowRangeOnEveryPath)
{
    const std::vector<std::string> tokens = {"2147483647",  "-2147483648", "2147483648", "-2147483649",
                                             "21474836470", "0000000001",  "4294967297"};
    int cases = 0;
    for (const std::string& token : tokens)
        for (const char* after : {" ", ""}) {
            const std::string text = "7 " + token + after;
            start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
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

}  // namespace
