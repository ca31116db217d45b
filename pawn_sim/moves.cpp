#include "moves.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "task_files.h"

// Cell (r, c) of the input is a cell of a board_side x board_side table; row
// 0 and column 0 exist so that every move can look at columns c - 1 and
// c + 1 and at row r + 1 of a cell on the board without a bounds test.
static constexpr std::int32_t board_side = sim_max_side + 2;

enum Cell_state : std::uint8_t { EMPTY = 0, ENEMY = 1, PAWN = 2 };

static std::int32_t n, m;
static std::int32_t pawn_count;
// A game uses rows 0 to n + 1 only; the next one clears just those.
static std::int32_t rows_used;
// No word of movable below this one has a mark.
static std::int32_t lowest_word;

// A cell state a byte: the game walks whole columns, and a byte board is a
// quarter of the fresh memory a wider one would be. The game's arrays stay
// apart, in ordinary pages: one huge page costs about what the 35 to 65
// pages they touch cost, and one object holding them all makes the game's
// loops slower, since the compiler can no longer tell them apart.
static std::uint8_t board[board_side * board_side];
static std::int32_t pawn_row[sim_max_pawns];
static std::int32_t pawn_col[sim_max_pawns];

// Which pawn stands on a cell, as its number plus one (0: none). Past row 1 a
// cell holds at most one pawn; on row 1 pawns may share a start column, and
// they queue there in file order, since the first always moves before the rest.
static std::uint16_t first_on[board_side * board_side];
static std::uint16_t next_on_start[sim_max_pawns];

// The pawns that can move: only the first of a queue is ever marked.
static std::uint64_t movable[(sim_max_pawns + 63) / 64];

static std::int32_t cell(std::int32_t row, std::int32_t col)
{
    return row * board_side + col;
}

static void move_pawn(std::int32_t i, std::int32_t row, std::int32_t col)
{
    board[cell(pawn_row[i], pawn_col[i])] = EMPTY;
    pawn_row[i] = row;
    pawn_col[i] = col;
    board[cell(row, col)] = PAWN;
}

// The moves a pawn may make (try_capture_left, try_capture_right,
// try_step_forward), in the order it prefers them, and the column each goes
// to. The only statement of the preference: every move the game makes is the
// first of these that next_move finds allowed.
enum class Move : std::int8_t { capture_left = -1, step = 0, capture_right = 1, none = 2 };
constexpr Move preference[] = {Move::capture_left, Move::capture_right, Move::step};

// The move rule: a capture needs an enemy on the diagonal cell ahead; a step
// needs a row ahead of the pawn's row and nothing on the cell ahead.
static bool allows(Move move, std::uint8_t target, std::int32_t row)
{
    return move == Move::step ? row < n && target == EMPTY : target == ENEMY;
}

// The cell straight ahead of pawn i; a move goes to the one `move` beside it.
static const std::uint8_t* ahead_of(std::int32_t i)
{
    return &board[cell(pawn_row[i] + 1, pawn_col[i])];
}

// The move pawn i makes next, if any: the first its preference allows.
static Move next_move(std::int32_t i)
{
    const std::uint8_t* const ahead = ahead_of(i);
    for (const Move move : preference)
        if (allows(move, ahead[static_cast<std::int32_t>(move)], pawn_row[i]))
            return move;
    return Move::none;
}

static void make(std::int32_t i, Move move)
{
    move_pawn(i, pawn_row[i] + 1, pawn_col[i] + static_cast<std::int32_t>(move));
}

void place_pawn(std::int32_t col)
{
    if (!on_board(1, col, n, m))
        return;
    board[cell(1, col)] = PAWN;
    pawn_row[pawn_count] = 1;
    pawn_col[pawn_count] = col;
    ++pawn_count;
}

void place_enemy(std::int32_t row, std::int32_t col)
{
    if (on_board(row, col, n, m))
        board[cell(row, col)] = ENEMY;
}

// Marks whether the pawn listed as `listed` (number plus one) can move.
static void refresh(std::uint16_t listed)
{
    if (listed == 0)
        return;
    const std::int32_t i = listed - 1;
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    if (next_move(i) != Move::none) {
        movable[i / 64] |= bit;
        lowest_word = std::min(lowest_word, i / 64);
    } else
        movable[i / 64] &= ~bit;
}

static std::int32_t lowest_movable()
{
    for (; lowest_word * 64 < pawn_count; ++lowest_word)
        if (movable[lowest_word] != 0)
            return lowest_word * 64 + std::countr_zero(movable[lowest_word]);
    return -1;
}

// A move changes two cells: the one left, now EMPTY, and the one entered, now
// PAWN. Only pawns one row behind a changed cell can gain or lose a move: the
// pawn straight behind the cell left may now step, the first in the queue on a
// start cell left must look again, and the pawns diagonally behind a captured
// enemy lose that capture.
static void after_move(std::int32_t i, std::int32_t row, std::int32_t col)
{
    const std::int32_t new_col = pawn_col[i];
    if (row == 1) {
        first_on[cell(1, col)] = next_on_start[i];
        refresh(first_on[cell(1, col)]);
    } else {
        first_on[cell(row, col)] = 0;
        refresh(first_on[cell(row - 1, col)]);
    }
    first_on[cell(pawn_row[i], new_col)] = static_cast<std::uint16_t>(i + 1);
    if (new_col != col) {
        refresh(first_on[cell(row, new_col - 1)]);
        refresh(first_on[cell(row, new_col + 1)]);
    }
    refresh(static_cast<std::uint16_t>(i + 1));
}

// After a step the pawn stays the lowest-numbered one that can move, unless the
// pawn it left behind is lower: the cells it walks through had no one behind
// them, and a cell it enters turns from EMPTY to PAWN, which opens no move.
// So while only a step is open to it, it takes all those steps at once.
static void walk_on(std::int32_t i, std::int32_t row, std::int32_t col)
{
    const std::uint16_t behind = row > 1 ? first_on[cell(row - 1, col)] : 0;
    if (behind != 0 && behind - 1 < i)
        return;
    while (next_move(i) == Move::step)
        make(i, Move::step);
}

bool play_moves()
{
    if (pawn_count == 0)
        return false;
    if (n == 1)
        return true;
    for (std::int32_t i = pawn_count - 1; i >= 0; --i) {
        next_on_start[i] = first_on[cell(1, pawn_col[i])];
        first_on[cell(1, pawn_col[i])] = static_cast<std::uint16_t>(i + 1);
    }
    for (std::int32_t col = 1; col <= m; ++col)
        refresh(first_on[cell(1, col)]);

    for (std::int32_t i; (i = lowest_movable()) >= 0;) {
        const std::int32_t row = pawn_row[i];
        const std::int32_t col = pawn_col[i];
        // A pawn is marked movable only while next_move finds it a move.
        const Move move = next_move(i);
        make(i, move);
        if (move == Move::step)
            walk_on(i, row, col);
        if (pawn_row[i] == n)
            return true;
        after_move(i, row, col);
    }
    return false;
}

void new_game(std::int32_t rows, std::int32_t cols)
{
    const std::size_t used = static_cast<std::size_t>(rows_used + 2) * board_side;
    std::memset(board, 0, used * sizeof board[0]);
    std::memset(first_on, 0, used * sizeof first_on[0]);
    std::memset(movable, 0, sizeof movable);
    lowest_word = 0;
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
    return {pawn_row[i], pawn_col[i]};
}
