// pawn_sim's game against the plain one that rescans from pawn 0 after every move.

#include <gtest/gtest.h>

#include <cstdio>

#include "boards.h"
#include "literal_sim.h"
#include "moves.h"
#include "work_dir.h"

namespace {

struct Fast_result {
    bool yes;
    std::vector<std::pair<int, int>> pawns;
};

Fast_result play(const Board& b)
{
    new_game(b.n, b.m);
    for (int c : b.pawns)
        place_pawn(c);
    for (auto [r, c] : b.enemies)
        place_enemy(r, c);
    Fast_result result{play_moves(), {}};
    for (int i = 0; i < pawns_in_play(); ++i)
        result.pawns.emplace_back(pawn_place(i).row, pawn_place(i).col);
    return result;
}

// The game stops at the first pawn on the last row, so the final places are
// compared only when no pawn gets there.
void expect_same_game(const Board& b)
{
    const Literal_result expected = literal_sim(b);
    const Fast_result got = play(b);
    ASSERT_EQ(got.yes, expected.yes) << board_text(b);
    if (!expected.yes) {
        ASSERT_EQ(got.pawns, expected.pawns) << board_text(b);
    }
}

TEST(PawnSim, AgreesWithPlainGameOnRandomSmallBoards)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 100000; ++round)
        expect_same_game(random_board(rng, 7, 9));
}

// Every small board, not a sample of them. The build gives the scope: boards
// up to 4 x 4 in the release build, smaller under the sanitizers.
TEST(PawnSim, AgreesWithPlainGameOnEverySmallBoard)
{
    Literal_result expected;
    const long long boards = for_each_small_board(EXHAUSTIVE_SIDE, EXHAUSTIVE_PAWNS, [&expected](const Board& b) {
        literal_sim(b, expected);
        new_game(b.n, b.m);
        for (int c : b.pawns)
            place_pawn(c);
        for (auto [r, c] : b.enemies)
            place_enemy(r, c);
        const bool yes = play_moves();
        bool same = yes == expected.yes;
        for (int i = 0; same && !yes && i < pawns_in_play(); ++i)
            same = pawn_place(i) == Pawn_place{expected.pawns[static_cast<std::size_t>(i)].first,
                                               expected.pawns[static_cast<std::size_t>(i)].second};
        if (!same)
            FAIL() << board_text(b);
    });
    std::printf("%lld boards\n", boards);
}

TEST(PawnSim, AgreesWithPlainGameOnRandomLargerBoards)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round)
        expect_same_game(random_board(rng, 40, 120));
}

// Many pawns on few columns under a sparse field of enemies: long queues,
// pawns held up behind one another, and takes that open and close ways.
TEST(PawnSim, AgreesWithPlainGameOnCrowdedBoards)
{
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
        Board b;
        b.n = std::uniform_int_distribution<int>(2, 60)(rng);
        b.m = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int i = 0; i < 200; ++i)
            b.pawns.push_back(std::uniform_int_distribution<int>(1, b.m)(rng));
        for (int r = 2; r <= b.n; ++r)
            for (int c = 1; c <= b.m; ++c)
                if (std::bernoulli_distribution(0.15)(rng))
                    b.enemies.emplace_back(r, c);
        expect_same_game(b);
    }
}

TEST(PawnSim, AgreesWithPlainGameThroughTheProgram)
{
    skip_leak_check_at_exit();
    std::mt19937 rng(17);
    for (int round = 0; round < process_runs(300); ++round) {
        const Board b = random_board(rng, 6, 6);
        const Answered_run run = run_on_input(PAWN_SIM, "pawns.in", board_text(b), "pawns.out");
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.answer, literal_sim(b).yes ? "YES" : "NO") << board_text(b);
    }
}

TEST(PawnSim, MoveOperationsStayOnTheBoardAtItsEdges)
{
    Board b;
    b.n = b.m = sim_max_side;
    for (int c : {1, sim_max_side, 1, sim_max_side})
        b.pawns.push_back(c);
    for (int r = 1; r <= sim_max_side; ++r)
        for (int c : {1, 2, sim_max_side - 1, sim_max_side})
            if (r % 3 != 0)
                b.enemies.emplace_back(r, c);
    expect_same_game(b);
}

// Every limit at once through the program: a full board, the most pawns,
// all but the last stuck on row 1 under an enemy with none diagonally ahead,
// and the last, alone in column 1, walking the whole way after each scan
// has passed all the others. Without it, no pawn moves.
TEST(PawnSim, ThroughTheProgramAtItsLimits)
{
    Board b;
    b.n = b.m = sim_max_side;
    for (int i = 0; i + 1 < sim_max_pawns; ++i)
        b.pawns.push_back(4 + 2 * (i % 97));
    for (int c = 4; c <= sim_max_side; c += 2)
        b.enemies.emplace_back(2, c);
    Board walker = b;
    walker.pawns.push_back(1);
    Board none_free = b;
    none_free.pawns.push_back(4);
    for (const Board& board : {walker, none_free}) {
        ASSERT_EQ(static_cast<int>(board.pawns.size()), sim_max_pawns);
        const Answered_run run = run_on_input(PAWN_SIM, "pawns.in", board_text(board), "pawns.out");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.answer, literal_sim(board).yes ? "YES" : "NO");
    }
    EXPECT_TRUE(literal_sim(walker).yes);
    EXPECT_FALSE(literal_sim(none_free).yes);
}

}  // namespace
