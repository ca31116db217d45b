// pawn_reach against a plain search that follows each pawn on its own.

#include <gtest/gtest.h>

#include <cstdio>

#include "boards.h"
#include "pawn_reach.h"
#include "plain_search.h"
#include "work_dir.h"

namespace {

// The answer file, or the exit status and errors of a run that failed.
std::optional<std::string> run_pawn_reach(const Board& b)
{
    const Answered_run run = run_on_input(PAWN_REACH, "pawns.in", board_text(b), "pawns.out");
    if (run.status != 0)
        return "exit " + std::to_string(run.status) + ": " + run.errors;
    return run.answer;
}

// Every small board, not a sample of them: pawns move on their own, so
// pawn_reach's answer depends on the set of start columns alone, and every
// set is tried (with sequences of up to four pawns, shared columns and any
// order, on boards up to 3 x 3). The whole run in process, against the
// plain search.
TEST(PawnReach, AgreesWithSearchOnEverySmallBoard)
{
    const auto check = [](const Board& b) { return in_process::check_reach(board_text(b)); };
    const Board_sweep sets = for_each_small_board(EXHAUSTIVE_SIDE, 0, check, true);
    ASSERT_EQ(sets.failure, "");
    EXPECT_EQ(sets.boards, small_board_count(EXHAUSTIVE_SIDE, 0, true));
    const Board_sweep sequences = for_each_small_board(3, 4, check);
    ASSERT_EQ(sequences.failure, "");
    EXPECT_EQ(sequences.boards, small_board_count(3, 4));
    std::printf("%lld boards with every set of start columns, %lld with every sequence\n", sets.boards,
                sequences.boards);
}

TEST(PawnReach, AgreesWithSearchOnRandomSmallBoards)
{
    skip_leak_check_at_exit();
    std::mt19937 rng(20261214);
    int yes = 0;
    const int rounds = process_runs(2000);
    ASSERT_GT(rounds, 0);
    for (int round = 0; round < rounds; ++round) {
        const Board b = random_board(rng, 6, 4);
        const bool expected = some_pawn_arrives(b);
        yes += expected;
        ASSERT_EQ(run_pawn_reach(b), text_line(expected ? "YES" : "NO")) << board_text(b);
    }
    EXPECT_GT(yes, rounds / 5);
    EXPECT_LT(yes, rounds * 4 / 5);
}

// A 500 x 500 board framed by enemies on row 1 and both outer columns.
Board framed_board()
{
    Board b;
    b.n = b.m = 500;
    for (int c = 1; c <= 500; ++c)
        b.enemies.emplace_back(1, c);
    for (int r = 2; r <= 500; ++r) {
        b.enemies.emplace_back(r, 1);
        b.enemies.emplace_back(r, 500);
    }
    return b;
}

TEST(PawnReach, LargestBoardWithPiecesOnItsEdges)
{
    Board edges_only = framed_board();
    edges_only.pawns = {1, 500, 1, 500};
    edges_only.enemies.emplace_back(500, 250);

    Board walks_up = framed_board();
    walks_up.pawns = {1, 2, 499, 500};
    for (int c = 2; c <= 499; ++c)
        walks_up.enemies.emplace_back(500, c);

    Board blocked = framed_board();
    blocked.pawns = {1, 500};
    for (auto cell : {std::pair{2, 2}, {3, 2}, {2, 499}, {3, 499}})
        blocked.enemies.push_back(cell);

    ASSERT_LE(walks_up.enemies.size(), 2000u);
    for (const Board& b : {edges_only, walks_up, blocked})
        EXPECT_EQ(run_pawn_reach(b), text_line(some_pawn_arrives(b) ? "YES" : "NO"));
    EXPECT_FALSE(some_pawn_arrives(edges_only));
    EXPECT_TRUE(some_pawn_arrives(walks_up));
    EXPECT_FALSE(some_pawn_arrives(blocked));
}

// Every header value at exactly its limit. Random pieces leave open columns,
// so a pawn walks up; pawns only in even columns, each under an enemy with
// none diagonally ahead, are all stuck on row 1.
TEST(PawnReach, AtItsLimits)
{
    std::mt19937 rng(500);
    const auto any = [&rng](int hi) { return std::uniform_int_distribution<int>(1, hi)(rng); };
    Board open, stuck;
    open.n = open.m = stuck.n = stuck.m = reach_max_side;
    for (int i = 0; i < reach_max_pawns; ++i) {
        open.pawns.push_back(any(reach_max_side));
        stuck.pawns.push_back(2 * any(reach_max_side / 2));
    }
    for (int i = 0; i < reach_max_enemies; ++i)
        open.enemies.emplace_back(any(reach_max_side), any(reach_max_side));
    for (int c = 2; c <= reach_max_side; c += 2)
        stuck.enemies.emplace_back(2, c);
    while (static_cast<int>(stuck.enemies.size()) < reach_max_enemies)
        stuck.enemies.emplace_back(any(reach_max_side - 2) + 2, any(reach_max_side));
    EXPECT_TRUE(some_pawn_arrives(open));
    EXPECT_FALSE(some_pawn_arrives(stuck));
    for (const Board& b : {open, stuck})
        EXPECT_EQ(run_pawn_reach(b), text_line(some_pawn_arrives(b) ? "YES" : "NO"));
}

}  // namespace
