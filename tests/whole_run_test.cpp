// Each program's whole run, in process, against its plain version on many
// random input files: valid ones, and ones with tokens swapped for limits,
// values at the edges of 32 and 64 bits, junk, or cut short.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "boards.h"
#include "pawn_quick.h"
#include "pawn_reach.h"
#include "pawn_sim.h"
#include "task_count.h"

namespace {

const std::vector<std::string> special_tokens = {
    "0",
    "-1",
    "+1",
    "198",
    "199",
    "500",
    "501",
    "1000",
    "1001",
    "2000",
    "2001",
    "100000",
    "100001",
    "2147483647",
    "2147483648",
    "21474836475",
    "-2147483648",
    "-2147483649",
    "-21474836480",
    "1:",
    "12/4",
    "x",
    "-",
    "+",
    "007",
    "0000000000000000000000000042",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "-9223372036854775809",
    "92233720368547758070",
    "1234567:",
    "/1234567",
};

// The tokens of text, each perhaps swapped for a special one, joined by
// white space of any kind, and perhaps cut short.
std::string mutated(const std::string& text, std::mt19937& rng)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    for (std::string token; !(token = plain::next_token(text, pos)).empty();)
        tokens.push_back(token);
    const auto pick = [&rng](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(rng); };
    const int swaps = std::uniform_int_distribution<int>(0, 2)(rng);
    for (int i = 0; i < swaps && !tokens.empty(); ++i)
        tokens[pick(tokens.size())] = special_tokens[pick(special_tokens.size())];
    static const char* const white[] = {" ", "\n", "\r\n", "\t", "  ", "\v", "\f"};
    std::string out;
    for (const std::string& token : tokens)
        out += token + white[pick(std::size(white))];
    if (std::bernoulli_distribution(0.2)(rng))
        out.resize(pick(out.size() + 1));
    return out;
}

// A file's text and the block through which it is read. The random tests make
// their files first and check them after, so that the count of files checked
// is held to the size of the table.
struct Read_file {
    std::string text;
    std::size_t block;
};

// Blocks of every size from 1 byte, mostly short ones that cut many values,
// sometimes the real one.
std::size_t block_size(std::mt19937& rng, std::size_t largest)
{
    return rng() % 4 == 0 ? largest : 1 + rng() % 24;
}

TEST(WholeRun, PawnsProgramsAgreeWithPlainVersions)
{
    std::mt19937 rng(41);
    std::vector<Read_file> files;
    for (int round = 0; round < 20000; ++round) {
        std::string text = mutated(board_text(random_board(rng, 7, 8)), rng);
        files.push_back({std::move(text), block_size(rng, value_block_size)});
    }
    std::size_t checked = 0;
    for (const auto& [text, block] : files) {
        ASSERT_EQ(in_process::check_reach(text, block), "") << text << "\nblock of " << block;
        ASSERT_EQ(in_process::check_sim(text, block), "") << text << "\nblock of " << block;
        ASSERT_EQ(in_process::check_quick(text), "") << text;
        ++checked;
    }
    EXPECT_EQ(checked, files.size());
}

std::string tasks_text(std::mt19937& rng)
{
    std::mt19937_64 wide(rng());
    const auto value = [&]() -> std::int64_t {
        switch (wide() % 3) {
        case 0: return static_cast<std::int64_t>(wide() % 9) - 4;
        case 1: return static_cast<std::int64_t>(wide()) >> (wide() % 64);
        default: return static_cast<std::int64_t>(wide());
        }
    };
    const int count = static_cast<int>(rng() % 12);
    std::string text = std::to_string(count) + " " + std::to_string(value()) + "\n";
    for (int i = 0; i < count; ++i)
        text += std::to_string(value()) + " " + std::to_string(value()) + "\n";
    return text;
}

TEST(WholeRun, TaskCountAgreesWithPlainVersion)
{
    std::mt19937 rng(43);
    std::vector<Read_file> files;
    for (int round = 0; round < 20000; ++round) {
        std::string text = mutated(tasks_text(rng), rng);
        files.push_back({std::move(text), block_size(rng, input_block_size)});
    }
    std::size_t checked = 0;
    for (const auto& [text, block] : files) {
        ASSERT_EQ(in_process::check_tasks(text, block), "") << text << "\nblock of " << block;
        ++checked;
    }
    EXPECT_EQ(checked, files.size());
}

// Inputs the random ones reach seldom: a 32-bit value whose first ten digits
// are the limit and that goes on; a non-positive column count with pawns; a
// byte just outside '0'-'9' where the reader takes eight digits at a time.
TEST(WholeRun, InputsAtTheEdgesOfTheReaders)
{
    const std::vector<std::string> pawns_files = {
        "21474836470 1 1 0 1", "3 21474836470 1 0 1", "2 1 21474836470 0 1", "-21474836480 1 1 0 1",
        "2147483647 1 1 0 1",  "3 0 1 0 1",           "3 -1 2 0 1 1",        "3 -2147483648 5 0",
        "3 1 1 0 1:",          "3 1 1 1 1 2/ 1",      "3 3 1 1 2 2 2",
    };
    for (const std::string& text : pawns_files) {
        EXPECT_EQ(in_process::check_reach(text), "") << text;
        EXPECT_EQ(in_process::check_sim(text), "") << text;
        EXPECT_EQ(in_process::check_quick(text), "") << text;
    }
    EXPECT_EQ(in_process::quick("3 0 1 0"), plain::verdict(true));
    EXPECT_EQ(in_process::quick("3 -1 2 0"), plain::verdict(true));

    const std::vector<std::string> task_files = {
        "1 0 1234567:9012 1",       "1 0 123/5678901 1",
        "1 0 12345678: 1",          "1 0 12345678/ 1",
        "1 0 1234567812345:7",      "1 0 :2345678 1",
        "1 0 21474836470 1",        "21474836470 0",
        "1 0 5 12345678901234567:", "2 0 1 1 00000000000000000000000000000000000000001 1",
    };
    for (const std::string& text : task_files)
        EXPECT_EQ(in_process::check_tasks(text), "") << text;
    EXPECT_EQ(in_process::tasks("1 0 1234567:9012 1").status, 106);
}

}  // namespace
