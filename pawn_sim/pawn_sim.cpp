// pawn_sim: plays all pawns together on one board until none can move.
//
// Reads "pawns.in" and writes the bare word "YES" or "NO" to "pawns.out":
// "YES" when a pawn ends on the last row. Pawns block one another, and an
// enemy one pawn takes is gone for all.

#include <cstdint>
#include <cstdlib>

#include "moves.h"
#include "read_value.h"
#include "task_files.h"

static std::int32_t k, q;
static std::int32_t enemy_row, enemy_col;
static Value_source input;

static void check_limits()
{
    check_limit("n", n, max_side);
    check_limit("m", m, max_side);
    check_limit("k", k, max_pawns);
}

// Pawns go on the board before enemies, so an enemy on a start cell replaces
// the pawn there on the board while the pawn stays listed.
static void read_pieces()
{
    read_header(input, n, m, k, q);
    check_limits();
    for (std::int32_t i = 0; i < k; ++i) {
        std::int32_t col = 0;
        read_value(input, col);
        place_pawn(col);
    }
    // After a failed read every later pair keeps the last values read and
    // lands on the same cell again, so the rest of the count changes nothing.
    for (std::int32_t i = 0; i < q && !input.failed; ++i) {
        read_value(input, enemy_row);
        read_value(input, enemy_col);
        place_enemy(enemy_row, enemy_col);
    }
}

int main()
{
    input.file = stdin;
    input.failed = !open_task_files("pawn_sim", "pawns.in", "pawns.out");
    read_pieces();
    if (input.error != 0)
        report_unreadable_input(input.error, input.values == 0);
    write_verdict(play_moves() ? verdict_yes : verdict_no, false);
    return EXIT_SUCCESS;
}
