// pawn_sim's game against the plain one that rescans from pawn 0 after every move.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "boards.h"
#include "literal_sim.h"
#include "pawn_sim.h"
#include "work_dir.h"

namespace {

// The literal game, played beside the game a move at a time: each move the
// game reports (watch_move) must be the literal game's next turn, and the
// game must find its invariants whole (watch_broken) before every turn.
struct Beside {
    Literal_game literal;
    long long moves = 0;
    std::string wrong;
};
Beside beside;

std::string place_text(std::pair<int, int> place)
{
    std::string text = "(";
    text += std::to_string(place.first);
    text += ", ";
    text += std::to_string(place.second);
    text += ")";
    return text;
}

}  // namespace

void watch_move(std::int32_t pawn, Pawn_place to)
{
    if (!beside.wrong.empty())
        return;
    const int expected = beside.literal.turn();
    ++beside.moves;
    if (expected == pawn && beside.literal.place(expected) == std::pair{to.row, to.col})
        return;
    std::string& wrong = beside.wrong;
    wrong = "move " + std::to_string(beside.moves) + ": the game moves pawn " + std::to_string(pawn);
    wrong += " to " + place_text({to.row, to.col}) + ", the literal game ";
    wrong += expected < 0 ? "none"
                          : "pawn " + std::to_string(expected) + " to " + place_text(beside.literal.place(expected));
}

void watch_broken(const char* invariant)
{
    if (beside.wrong.empty())
        beside.wrong = "after move " + std::to_string(beside.moves) + " the game finds broken: " + invariant;
}

namespace {

bool pawn_on_last_row(const Literal_game& game)
{
    for (int i = 0; i < game.pawns(); ++i)
        if (game.place(i).first == game.rows())
            return true;
    return false;
}

// What differs between the game and the literal one on a board, played side
// by side: empty when they agree. The game stops at the first pawn on the
// last row, so the final places are compared only when no pawn gets there.
std::string game_difference(const Board& b)
{
    beside.literal.start(b);
    beside.moves = 0;
    beside.wrong.clear();
    in_process::set_up_game(b);
    const bool yes = play_moves();
    if (!beside.wrong.empty())
        return beside.wrong;
    if (yes)
        return pawn_on_last_row(beside.literal) ? ""
                                                : "the game says YES after " + std::to_string(beside.moves) +
                                                      " moves, the literal one has no pawn on the last row";
    if (const int more = beside.literal.turn(); more >= 0)
        return "the game stops after " + std::to_string(beside.moves) + " moves, the literal one moves pawn " +
               std::to_string(more) + " to " + place_text(beside.literal.place(more));
    if (pawn_on_last_row(beside.literal))
        return "the game says NO, the literal one YES";
    for (int i = 0; i < pawns_in_play(); ++i)
        if (!(pawn_place(i) == Pawn_place{beside.literal.place(i).first, beside.literal.place(i).second}))
            return "pawn " + std::to_string(i) + " ends on " + place_text({pawn_place(i).row, pawn_place(i).col}) +
                   ", in the literal game on " + place_text(beside.literal.place(i));
    return "";
}

// Random boards of each size: many small ones, and fewer larger ones.
TEST(PawnSim, AgreesWithPlainGameOnRandomBoards)
{
    struct Scope {
        int seed, rounds, most_side, most_pawns;
    };
    const Scope scopes[] = {{7, 100000, 7, 9}, {11, 3000, 40, 120}};
    int boards = 0;
    long long moves = 0;
    for (const Scope& scope : scopes) {
        std::mt19937 rng(static_cast<unsigned>(scope.seed));
        for (int round = 0; round < scope.rounds; ++round) {
            const Board b = random_board(rng, scope.most_side, scope.most_pawns);
            ASSERT_EQ(game_difference(b), "") << board_text(b);
            ++boards;
            moves += beside.moves;
        }
    }
    EXPECT_EQ(boards, 103000);  // 100,000 small boards and 3,000 larger ones
    EXPECT_GT(moves, boards);
}

// Every small board, not a sample of them. The build gives the scope: boards
// up to 4 x 4 with up to 4 pawns in the release build, 3 x 3 under the
// sanitizers.
TEST(PawnSim, AgreesWithPlainGameOnEverySmallBoard)
{
    const Board_sweep sweep = for_each_small_board(EXHAUSTIVE_SIDE, EXHAUSTIVE_PAWNS, game_difference);
    ASSERT_EQ(sweep.failure, "");
    EXPECT_EQ(sweep.boards, small_board_count(EXHAUSTIVE_SIDE, EXHAUSTIVE_PAWNS));
    std::printf("%lld boards\n", sweep.boards);
}

// Many pawns on few columns under a sparse field of enemies: long queues,
// pawns held up behind one another, and takes that open and close ways.
TEST(PawnSim, AgreesWithPlainGameOnCrowdedBoards)
{
    std::mt19937 rng(13);
    int boards = 0;
    for (int round = 0; round < 300; ++round) {
        Board b;
        b.n = std::uniform_int_distribution<int>(2, 60)(rng);
        b.m = std::uniform_int_distribution<int>(1, 12)(rng);
        std::vector<bool> columns(static_cast<std::size_t>(b.m) + 1);
        for (int i = 0; i < 200; ++i) {
            b.pawns.push_back(std::uniform_int_distribution<int>(1, b.m)(rng));
            columns[static_cast<std::size_t>(b.pawns.back())] = true;
        }
        for (int r = 2; r <= b.n; ++r)
            for (int c = 1; c <= b.m; ++c)
                if (std::bernoulli_distribution(0.15)(rng))
                    b.enemies.emplace_back(r, c);
        ASSERT_EQ(game_difference(b), "") << board_text(b);
        // With a pawn on every start column, and two columns or more, one
        // of them can step or take at row 2, whatever the enemies there.
        const bool every_column = std::all_of(columns.begin() + 1, columns.end(), [](bool held) { return held; });
        if (b.m >= 2 && every_column) {
            ASSERT_GT(beside.moves, 0) << board_text(b);
        }
        ++boards;
    }
    EXPECT_EQ(boards, 300);
}

// The boards built against the game's marks and followers, with the pawns in
// the order built, in reverse and shuffled: at the largest size, and at
// small ones where the queues are short and the columns few.
TEST(PawnSim, AgreesWithPlainGameOnBoardsBuiltAgainstIt)
{
    struct Shape {
        const char* name;
        Board (*make)(int side, int queue, int pawns);
    };
    const Shape shapes[] = {{"held at row 2", held_at_row_two},
                            {"zigzag takers in threes", zigzag_takers_in_threes},
                            {"queues taking in turn", queues_taking_in_turn},
                            {"followers numbered down", followers_numbered_down}};
    const char* const orders[] = {"as built", "reversed", "shuffled"};
    struct Scope {
        int side, queue, pawns;
    };
    const Scope scopes[] = {
        {sim_max_side, 14, sim_max_pawns}, {40, 5, 200}, {17, 3, 60}, {9, 2, 30}, {5, 1, 12}, {4, 2, 8}};
    std::mt19937 rng(19);
    long long boards = 0, moves = 0;
    for (const Scope& scope : scopes)
        for (const Shape& shape : shapes)
            for (const char* order : orders) {
                Board b = shape.make(scope.side, scope.queue, scope.pawns);
                if (order == orders[1])
                    std::reverse(b.pawns.begin(), b.pawns.end());
                if (order == orders[2])
                    std::shuffle(b.pawns.begin(), b.pawns.end(), rng);
                const std::string board_name = std::string(shape.name) + ", " + order + ", side " +
                                               std::to_string(scope.side) + ", queues of " +
                                               std::to_string(scope.queue);
                ASSERT_EQ(game_difference(b), "") << board_name;
                // The count the literal game makes alone, played apart.
                const long long literal_moves = literal_sim(b).moves;
                ASSERT_GT(literal_moves, 0) << board_name;
                ASSERT_EQ(beside.moves, literal_moves) << board_name;
                ++boards;
                moves += beside.moves;
            }
    EXPECT_EQ(boards, 6 * 4 * 3);  // sizes, shapes, orders
    std::printf("%lld moves\n", moves);
}

TEST(PawnSim, AgreesWithPlainGameThroughTheProgram)
{
    skip_leak_check_at_exit();
    std::mt19937 rng(17);
    const int rounds = process_runs(300);
    ASSERT_GT(rounds, 0);
    int runs = 0;
    for (int round = 0; round < rounds; ++round) {
        const Board b = random_board(rng, 6, 6);
        const Answered_run run = run_on_input(PAWN_SIM, "pawns.in", board_text(b), "pawns.out");
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.answer, literal_sim(b).yes ? "YES" : "NO") << board_text(b);
        ++runs;
    }
    EXPECT_EQ(runs, rounds);
}

TEST(PawnSim, AgreesWithPlainGameOnTheEdgeColumnsOfTheLargestBoard)
{
    Board b;
    b.n = b.m = sim_max_side;
    for (int c : {1, sim_max_side, 1, sim_max_side})
        b.pawns.push_back(c);
    for (int r = 1; r <= sim_max_side; ++r)
        for (int c : {1, 2, sim_max_side - 1, sim_max_side})
            if (r % 3 != 0)
                b.enemies.emplace_back(r, c);
    EXPECT_EQ(game_difference(b), "");
}

// Pawns past the most a game holds are left out, as pieces off the board
// are, rather than written past the game's room; those placed play on.
TEST(PawnSim, LeavesOutPawnsPastTheMost)
{
    Board b;
    b.n = b.m = 3;
    b.pawns.assign(static_cast<std::size_t>(sim_max_pawns), 2);
    in_process::set_up_game(b);
    for (int extra = 0; extra < 5; ++extra)
        place_pawn(1);
    EXPECT_EQ(pawns_in_play(), sim_max_pawns);
    beside.literal.start(b);
    beside.moves = 0;
    beside.wrong.clear();
    EXPECT_TRUE(play_moves());
    EXPECT_EQ(beside.wrong, "");
    EXPECT_EQ(beside.moves, 2);  // pawn 0 walks from row 1 to row 3
}

// Every limit at once through the program: a full board, the most pawns,
// all but the last stuck on row 1 under an enemy with none diagonally ahead,
// and the last, alone in column 1 and numbered above every stuck one,
// walking the whole way. Without it, no pawn moves.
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
