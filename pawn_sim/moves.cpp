// The game of pawn_sim: the shared board, the pawns on it, and the turns.
//
// What it holds: a byte a cell for the board, the cell each pawn stands on,
// which pawn stands on each cell (with the queues of pawns that share a start
// cell), and a mark a pawn for pawns that may be able to move.
//
// The rule of a turn: the lowest-numbered pawn that can move makes the move
// it prefers (take left, take right, step; `preference` below). The plain
// way finds that pawn by a scan from pawn 0 after every move, O(k) a move.
//
// What a move costs here: O(1) amortized, whatever the pawns' numbering; a
// game costs O(k + m + moves) beyond clearing the board. A move, a step of a
// walk, a pawn that follows the one ahead of it, setting a mark: each is a
// few loads and stores. A move sets at most one mark, and each try of a
// marked pawn that cannot move removes its mark, so a game tries at most
// m + moves such pawns; but one turn can try up to k of them (takers
// numbered below pawns whose only move was a take the takers make first).
// The lowest mark is found by two bit scans of a summary word and the word
// it names.
//
// Measured in whole runs (callgrind), reading included, on the bench's
// boards (bench/run.sh, one run): 5.15 million instructions for the 55,559
// moves of the dense field, 93 a move, most of it reading its 19,600
// enemies; 17.5 a move on queues held short (3.36 million, 191,445 moves).
// On the boards built against the marks and the followers: 50.7 a move held
// at row 2 and take in turn (9.71 million each, 191,445 moves), 54.5 on
// zigzag takers in threes (10.19 million, 187,110 moves), and the costliest
// found, 59.6 on the zigzag taker (11.41 million, 191,445 moves). The
// bench's target for every board, at most 1.5 times the dense field's
// instructions, is missed on all four of those (1.89, 1.89, 1.98 and 2.22
// times).
//
// What checks it: tests/pawn_sim_test.cpp plays the literal game of
// tests/plain/literal_sim.cpp beside this one, move by move (this file built
// with WATCH_MOVES reports each move and checks the invariants of the turns
// before each), on every board up to 4 x 4 with up to 4 pawns (3 x 3 under
// the sanitizers), on random and crowded ones, and on boards built against
// the marks and the followers.

#include "moves.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "task_files.h"

// Cell (r, c) of the input is board[r * board_side + c]; row 0 and column 0
// exist so that every move can look at columns c - 1 and c + 1 and at row
// r + 1 of a cell on the board without a bounds test.
static constexpr std::int32_t board_side = sim_max_side + 2;

enum Cell_state : std::uint8_t { EMPTY = 0, ENEMY = 1, PAWN = 2 };

static std::int32_t n, m;
static std::int32_t pawn_count;
// A game uses rows 0 to n + 1 only; the next one clears just those.
static std::int32_t rows_used;

// A cell state a byte: the game walks whole columns, and a byte board is a
// quarter of the fresh memory a wider one would be. The game's arrays stay
// apart, in ordinary pages: one huge page costs about what the 35 to 65
// pages they touch cost, and one object holding them all makes the game's
// loops slower, since the compiler can no longer tell them apart.
static std::uint8_t board[board_side * board_side];
static std::int32_t pawn_cell[sim_max_pawns];

// Which pawn stands on a cell, as its number plus one (0: none). Past row 1 a
// cell holds at most one pawn, since a move enters only a cell without one.
// On row 1 pawns may share a start column: they queue there in file order,
// pawn_on naming the first of the queue and next_on_start each one's
// successor. Only the first of a queue can ever move: the rest face the same
// cells and come after it in the scan.
static std::uint16_t pawn_on[board_side * board_side];
static std::uint16_t next_on_start[sim_max_pawns];
static_assert(sim_max_pawns < 0xffff, "a pawn's number plus one fits pawn_on");

// The marks: bit i of marked[i / 64] for pawn i. Bit w of marked_words is
// set whenever marked[w] holds a mark; it may stay set a while after, which
// lowest_marked puts right, so that removing a mark is one store.
static constexpr std::int32_t mark_words = (sim_max_pawns + 63) / 64;
static std::uint64_t marked[mark_words];
static std::uint32_t marked_words;
static_assert(mark_words <= 32, "one summary word covers every word of marks");

// Stands for no pawn where the lowest of some is asked for.
static constexpr std::int32_t no_pawn = sim_max_pawns;

static std::int32_t cell(std::int32_t row, std::int32_t col)
{
    return row * board_side + col;
}

static void mark(std::int32_t i)
{
    marked[i / 64] |= std::uint64_t{1} << (i % 64);
    marked_words |= std::uint32_t{1} << (i / 64);
}

static void unmark(std::int32_t i)
{
    marked[i / 64] &= ~(std::uint64_t{1} << (i % 64));
}

// The lowest-numbered marked pawn, or no_pawn when none is marked.
static std::int32_t lowest_marked()
{
    for (; marked_words != 0; marked_words &= marked_words - 1) {
        const int word = std::countr_zero(marked_words);
        if (marked[word] != 0)
            return word * 64 + std::countr_zero(marked[word]);
    }
    return no_pawn;
}

// The moves a pawn may make, in the order it prefers them (take left, take
// right, step): each goes to the cell `beside` columns from the one straight
// ahead, and needs that cell to hold `needs`. The only statement of the move
// rule and of the preference.
//
// A step needs a row ahead too; every pawn in play has one, since the game
// ends as soon as a pawn reaches row n.
struct Move {
    std::int32_t beside;
    Cell_state needs;
};
constexpr Move preference[] = {{-1, ENEMY}, {+1, ENEMY}, {0, EMPTY}};

// The cell the pawn on `from` moves to, or -1 when it cannot move.
static std::int32_t destination(std::int32_t from)
{
    const std::int32_t ahead = from + board_side;
    for (const Move move : preference)
        if (board[ahead + move.beside] == move.needs)
            return ahead + move.beside;
    return -1;
}

// The first cell of row n: a pawn that reaches it ends the game. Asked only
// in a game with pawns, whose n is on the board's sides.
static std::int32_t goal_cell()
{
    return cell(n, 0);
}

// Reports a move to the tests' watch, in the builds that have one.
static void moved([[maybe_unused]] std::int32_t pawn, [[maybe_unused]] std::int32_t to)
{
#ifdef WATCH_MOVES
    watch_move(pawn, {to / board_side, to % board_side});
#endif
}

// Lifts pawn i off cell `from`, which turns EMPTY. Returns the pawn that may
// be able to move now because of it, or -1: on row 1 the next pawn of the
// queue, which stands on `from` now and is numbered above i (start_queues);
// past row 1 the pawn straight behind.
static std::int32_t leave(std::int32_t i, std::int32_t from)
{
    board[from] = EMPTY;
    if (from < cell(2, 0)) {
        pawn_on[from] = next_on_start[i];
        return pawn_on[from] - 1;
    }
    pawn_on[from] = 0;
    return pawn_on[from - board_side] - 1;
}

// Puts pawn i on cell `to`.
static void enter(std::int32_t i, std::int32_t to)
{
    board[to] = PAWN;
    pawn_cell[i] = to;
    pawn_on[to] = static_cast<std::uint16_t>(i + 1);
    moved(i, to);
}

void place_pawn(std::int32_t col)
{
    if (pawn_count >= sim_max_pawns || !on_board(1, col, n, m))
        return;
    board[cell(1, col)] = PAWN;
    pawn_cell[pawn_count] = cell(1, col);
    ++pawn_count;
}

void place_enemy(std::int32_t row, std::int32_t col)
{
    if (on_board(row, col, n, m))
        board[cell(row, col)] = ENEMY;
}

// Queues the pawns on their start cells and marks the first of each queue.
// Each queue is in file order, so a pawn's successor is numbered above it:
// a pawn leaving row 1 never frees a lower one.
static void start_queues()
{
    for (std::int32_t i = pawn_count - 1; i >= 0; --i) {
        next_on_start[i] = pawn_on[pawn_cell[i]];
        pawn_on[pawn_cell[i]] = static_cast<std::uint16_t>(i + 1);
    }
    for (std::int32_t col = 1; col <= m; ++col)
        if (pawn_on[cell(1, col)] != 0)
            mark(pawn_on[cell(1, col)] - 1);
}

// Whether the move the pawn on `from` makes is the step: destination's rule,
// with no branch a cell, for the walk.
static bool steps(std::int32_t from)
{
    const std::int32_t ahead = from + board_side;
    bool before_step = false;
    for (const Move move : preference) {
        const bool allowed = board[ahead + move.beside] == move.needs;
        if (move.beside == 0)
            return allowed & !before_step;
        before_step |= allowed;
    }
    return false;
}

// Pawn i on `to`, whose move is a step, makes it, and every step after it
// while its move is one more step. Those steps free no pawn that is not free
// already, since the cell each leaves has behind it the one it left before.
// Returns true when the pawn reaches row n on the way.
static bool walk_on(std::int32_t i, std::int32_t& to)
{
    const std::int32_t goal = goal_cell();
    do {
        moved(i, to);
        to += board_side;
        if (to >= goal)
            return moved(i, to), true;
    } while (steps(to));
    return false;
}

#ifdef WATCH_MOVES
// Whether pawn i can move now: it stands first on its cell and its move is
// open.
static bool can_move(std::int32_t i)
{
    return pawn_on[pawn_cell[i]] == i + 1 && destination(pawn_cell[i]) >= 0;
}

static bool is_marked(std::int32_t i)
{
    return (marked[i / 64] >> (i % 64) & 1) != 0;
}
#endif

// The invariants of play_moves below, checked in full before each turn (and
// each follower's move) in the builds that watch the moves: O(k + m) a
// check, for the tests only. `mover` stands on `at` and goes to `to`.
static void check_turn([[maybe_unused]] std::int32_t mover, [[maybe_unused]] std::int32_t at,
                       [[maybe_unused]] std::int32_t to, [[maybe_unused]] std::int32_t lowest,
                       [[maybe_unused]] bool from_marks)
{
#ifdef WATCH_MOVES
    if (pawn_cell[mover] != at || pawn_on[at] != mover + 1 || destination(at) != to)
        watch_broken("the mover stands first on `at` and its move goes to `to`");
    std::int32_t lowest_mark = no_pawn;
    for (std::int32_t i = pawn_count - 1; i >= 0; --i) {
        if (is_marked(i))
            lowest_mark = i;
        if (i != mover && can_move(i) && !is_marked(i))
            watch_broken("1. every pawn that can move, but the mover, is marked");
        if (i < mover && can_move(i))
            watch_broken("2. no pawn below the mover can move");
        if (pawn_cell[i] >= cell(2, 0) && pawn_on[pawn_cell[i]] != i + 1)
            watch_broken("past row 1 a pawn stands alone on its cell");
    }
    for (std::int32_t word = 0; word < mark_words; ++word)
        if (marked[word] != 0 && (marked_words >> word & 1) == 0)
            watch_broken("the summary word names every word that holds a mark");
    if (lowest != lowest_mark)
        watch_broken("3. `lowest` is the lowest marked pawn");
    if (from_marks && mover != lowest)
        watch_broken("3. when `from_marks`, the mover is `lowest`");
    if (!from_marks && mover >= lowest)
        watch_broken("4. when not `from_marks`, the mover is below `lowest`");
    for (std::int32_t col = 1; col <= m; ++col)
        for (std::int32_t i = pawn_on[cell(1, col)]; i != 0 && next_on_start[i - 1] != 0; i = next_on_start[i - 1])
            if (next_on_start[i - 1] <= i)
                watch_broken("5. each queue on row 1 is in file order");
#endif
}

// At the end of the game, in the builds that watch the moves: no pawn can
// move.
static bool game_over()
{
#ifdef WATCH_MOVES
    for (std::int32_t i = 0; i < pawn_count; ++i)
        if (can_move(i))
            watch_broken("at the end no pawn can move");
#endif
    return false;
}

// The turns. The pawn tried, `mover`, is the lowest that may be able to
// move, so when it can, its move is the turn's. What makes it so, true at the
// top of the loop below and of the followers' loop in it (then the mover
// stands on `at`, going to `to`), and checked there by check_turn:
//   1. Every pawn that can move, but the mover, is marked.
//   2. No pawn below the mover can move.
//   3. `lowest` is the lowest marked pawn; when `from_marks`, it is the mover.
//   4. When not `from_marks`, the mover is below `lowest`: it was freed
//      below every mark, so it is unmarked, and by 1 it could not move
//      before it was freed.
//   5. The pawns of each queue on row 1 are in file order, so a pawn that
//      leaves row 1 frees one numbered above it (start_queues).
// A move of pawn i from cell `from` to cell `to` changes those two cells
// only, and only a pawn one row behind a changed cell can gain a move: `to`
// turns from EMPTY or ENEMY to PAWN, which opens no move, and `from` turns
// EMPTY, which frees the pawn behind it to step (on row 1 the next pawn of
// the queue, standing on `from` now, may move). That one pawn is all the
// move can free:
//   - below i, it moves next, since no pawn below i could move before; i is
//     marked, for later. By 5, `from` is past row 1, so the pawn freed
//     stands behind it, and its move is the step into `from`: its takes
//     were closed before (it was unmarked, by 3 or 4, so by 1 it could not
//     move), and a take never opens.
//   - above i, while i moves on, it is marked; once i stops, it moves next if
//     it is below every mark: the followers behind a pawn that stops follow
//     it, and by 4 each one's move is the step into the cell the one ahead
//     of it left (on row 1, the next of the queue moves as its cell allows).
// A pawn that loses a move (one diagonally behind a taken enemy) keeps its
// mark until it is tried; a pawn tried that cannot move loses its mark.
bool play_moves()
{
    if (pawn_count == 0)
        return false;
    if (n == 1)
        return true;
    start_queues();
    const std::int32_t goal = goal_cell();
    std::int32_t lowest = lowest_marked();
    // The mover stands on `at` and goes to `to`.
    std::int32_t mover = no_pawn, at = 0, to = -1;
    bool from_marks = true;
    // Makes the lowest marked pawn that can move the mover, removing the
    // marks of those below it that cannot. False when no pawn can move.
    const auto pick_marked = [&]() {
        for (; lowest != no_pawn; lowest = lowest_marked()) {
            at = pawn_cell[lowest];
            to = destination(at);
            if (to >= 0) {
                mover = lowest;
                from_marks = true;
                return true;
            }
            unmark(lowest);
        }
        return false;
    };
    if (!pick_marked())
        return game_over();
    for (;;) {
        check_turn(mover, at, to, lowest, from_marks);
        if (to >= goal)
            return moved(mover, to), true;
        const std::int32_t from = at;
        std::int32_t freed = leave(mover, from);
        if (freed >= 0 && freed < mover) {
            // The pawn freed is lower, and goes first: by 5 it stands
            // behind `from`, and by 4 its move is the step into it.
            enter(mover, to);
            if (!from_marks && destination(to) >= 0) {
                mark(mover);
                lowest = std::min(lowest, mover);
            }
            mover = freed;
            from_marks = false;
            at = from - board_side;
            to = from;
            continue;
        }
        std::int32_t next = destination(to);
        if (to == from + board_side && next == to + board_side) {
            if (walk_on(mover, to))
                return true;
            next = destination(to);
        }
        enter(mover, to);
        if (next < 0) {
            // The mover stops.
            if (from_marks) {
                unmark(mover);
                lowest = lowest_marked();
            }
            // Its followers follow: pawn after pawn steps into the cell the
            // one ahead of it left (and walks on, if a step is all it can
            // do), while each then stops and the one it frees stands behind
            // it below every mark. Only a follower that could move on, but
            // frees a lower one that goes first, is marked. This loop is the
            // turn above for a follower, known to step, written again, and
            // kept for speed: with each follower handed back to the turn
            // above instead, the boards built against the followers cost 8
            // to 11 % more instructions in whole runs (zigzag taker 12.36
            // million against 11.41, held at row 2 10.75 against 9.71),
            // the dense field 1 % less and queues held short the same.
            std::int32_t vacated = from;  // the cell the last to move left
            while (freed >= 0 && freed < lowest && vacated >= cell(2, 0)) {
                check_turn(freed, vacated - board_side, vacated, lowest, false);
                mover = freed;
                from_marks = false;
                at = vacated - board_side;
                freed = leave(mover, at);
                to = vacated;
                next = destination(to);
                if (freed >= 0 && freed < mover) {
                    // The one behind is lower still, and goes first.
                    enter(mover, to);
                    if (next >= 0) {
                        mark(mover);
                        lowest = std::min(lowest, mover);
                    }
                } else {
                    if (next == to + board_side) {
                        if (walk_on(mover, to))
                            return true;
                        next = destination(to);
                    }
                    enter(mover, to);
                    if (next >= 0)
                        break;  // it moves on, as the turn's mover
                }
                vacated = at;
            }
            if (next < 0) {
                // The last to move stopped too. The pawn it freed, if any,
                // goes next when below every mark: by 4 the loop above
                // moved every such pawn past row 1, so this one is the next
                // of a queue, on the cell the last to move left.
                if (freed >= 0 && freed < lowest) {
                    mover = freed;
                    from_marks = false;
                    at = vacated;
                    to = destination(at);
                    if (to >= 0)
                        continue;
                } else if (freed >= 0)
                    mark(freed);
                if (!pick_marked())
                    return game_over();
                continue;
            }
        }
        // The mover moves on.
        if (freed >= 0) {
            mark(freed);
            lowest = std::min(lowest, freed);
        }
        at = to;
        to = next;
    }
}

void new_game(std::int32_t rows, std::int32_t cols)
{
    const std::size_t used = static_cast<std::size_t>(rows_used + 2) * board_side;
    std::memset(board, 0, used * sizeof board[0]);
    std::memset(pawn_on, 0, used * sizeof pawn_on[0]);
    std::memset(marked, 0, sizeof marked);
    marked_words = 0;
    n = rows;
    m = cols;
    rows_used = std::clamp(rows, 0, sim_max_side);
    pawn_count = 0;
}

std::int32_t pawns_in_play()
{
    return pawn_count;
}

Pawn_place pawn_place(std::int32_t i)
{
    return {pawn_cell[i] / board_side, pawn_cell[i] % board_side};
}
