// pawn_reach: can some pawn, moving on its own, reach the last row?
//
// Reads "pawns.in", writes "YES" or "NO" as a line to "pawns.out". Pawns do not
// interact, and an enemy one pawn takes stays on the board for every other path,
// so one sweep over the rows marks every cell any pawn can stand on.

#include <cstdint>
#include <cstdlib>

#include "read_value.h"
#include "task_files.h"

static constexpr std::int32_t max_side = 500;
static constexpr std::int32_t max_pawns = 2000;
static constexpr std::int32_t max_enemies = 2000;

static std::int32_t n, m, k, q;
static std::int32_t pawn_col[max_pawns];
static std::int32_t enemy_row[max_enemies];
static std::int32_t enemy_col[max_enemies];
static unsigned char enemy[max_side][max_side];
// Row i of the board is row_of(i), in reach[i % 2]: the sweep reads one row to
// fill the next, so only two are ever live, and touching fresh memory is what
// costs most. Each row has an unreached cell on either side, so the sweep
// needs no test at columns 1 and m.
static unsigned char reach[2][max_side + 2];
static Value_source input;

static void check_limits()
{
    check_limit("n", n, max_side);
    check_limit("m", m, max_side);
    check_limit("k", k, max_pawns);
    check_limit("q", q, max_enemies);
}

static void read_instance()
{
    read_header(input, n, m, k, q);
    check_limits();
    for (std::int32_t i = 0; i < k; ++i)
        read_value(input, pawn_col[i]);
    for (std::int32_t i = 0; i < q; ++i) {
        read_value(input, enemy_row[i]);
        read_value(input, enemy_col[i]);
    }
}

static bool on_board(std::int32_t row, std::int32_t col)
{
    return row >= 1 && row <= n && col >= 1 && col <= m;
}

static unsigned char* row_of(std::int32_t i)
{
    return reach[i % 2] + 1;
}

[[noreturn]] static void answer_yes()
{
    write_verdict(verdict_yes, true);
    std::exit(EXIT_SUCCESS);
}

[[noreturn]] static void answer_no()
{
    write_verdict(verdict_no, true);
    std::exit(EXIT_SUCCESS);
}

// The grids start zeroed and are swept once, so they need no clearing.
// A piece off the board is left out: it could never reach or block a cell of it.
[[noreturn]] static void sweep()
{
    for (std::int32_t i = 0; i < k; ++i)
        if (on_board(1, pawn_col[i]))
            row_of(0)[pawn_col[i] - 1] = 1;
    for (std::int32_t i = 0; i < q; ++i)
        if (on_board(enemy_row[i], enemy_col[i]))
            enemy[enemy_row[i] - 1][enemy_col[i] - 1] = 1;

    // A cell of the next row is reached straight from the cell behind it when
    // no enemy stands on it, and diagonally from either side when one does.
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        const unsigned char* from = row_of(i);
        unsigned char* next = row_of(i + 1);
        const unsigned char* ahead = enemy[i + 1];
        // Cells hold 0 or 1, so masks make the choice and the loop has no branch.
        for (std::int32_t j = 0; j < m; ++j) {
            const unsigned char diagonal = (from[j - 1] | from[j + 1]) & ahead[j];
            const unsigned char straight = from[j] & (ahead[j] ^ 1);
            next[j] = diagonal | straight;
        }
    }

    if (n < 1 || m < 1)
        answer_no();
    for (std::int32_t j = 0; j < m; ++j)
        if (row_of(n - 1)[j])
            answer_yes();
    answer_no();
}

int main()
{
    input.file = stdin;
    input.failed = !open_task_files("pawn_reach", input_name().c_str(), output_name().c_str());
    read_instance();
    if (input.error != 0)
        report_unreadable_input(input.error, input.values == 0);
    sweep();
}
