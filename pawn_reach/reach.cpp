// Pawns do not interact, and an enemy one pawn takes stays on the board for
// every other path, so one sweep over the rows marks every cell any pawn can
// stand on.

#include "reach.h"

#include <cstring>
#include <optional>

#include "platform.h"

static std::int32_t n, m, k, q;
// Fresh memory is what a short run pays most for: all that the sweep keeps
// lies together in huge pages.
struct Reach_storage {
    std::int32_t pawn_col[reach_max_pawns];
    std::int32_t enemy_row[reach_max_enemies];
    std::int32_t enemy_col[reach_max_enemies];
    unsigned char enemy[reach_max_side][reach_max_side];
    // Row i of the board is row_of(i), in reach[i % 2]: the sweep reads one
    // row to fill the next, so only two are ever live. Each row has an
    // unreached cell on either side, so the sweep needs no test at columns 1
    // and m.
    unsigned char reach[2][reach_max_side + 2];
};
static Huge_pages<Reach_storage> storage;
static const Huge_pages_hint storage_hint(storage);
static constexpr auto& pawn_col = storage.value.pawn_col;
static constexpr auto& enemy_row = storage.value.enemy_row;
static constexpr auto& enemy_col = storage.value.enemy_col;
static constexpr auto& enemy = storage.value.enemy;
static constexpr auto& reach = storage.value.reach;
// A value that cannot be read stays 0: each starts so, also in a second run.
// Returns the refusal of a header beyond what the program holds, if any.
static std::optional<Pawns_answer> read_instance(Value_source& input)
{
    n = m = k = q = 0;
    read_header(input, n, m, k, q);
    if (auto refused = refusal_of(reach_program, {{"n", n, reach_max_side},
                                                  {"m", m, reach_max_side},
                                                  {"k", k, reach_max_pawns},
                                                  {"q", q, reach_max_enemies}}))
        return refused;
    for (std::int32_t i = 0; i < k; ++i) {
        pawn_col[i] = 0;
        extract_value(input, pawn_col[i]);
    }
    for (std::int32_t i = 0; i < q; ++i) {
        enemy_row[i] = enemy_col[i] = 0;
        extract_value(input, enemy_row[i]);
        extract_value(input, enemy_col[i]);
    }
    return std::nullopt;
}

static unsigned char* row_of(std::int32_t i)
{
    return reach[i % 2] + 1;
}

static Pawns_answer answer_yes()
{
    return verdict_answer(true);
}

static Pawns_answer answer_no()
{
    return verdict_answer(false);
}

// The grids start zeroed, and forget_board leaves them so after a run, so the
// sweep needs no clearing pass. A piece off the board is left out: it could
// never reach or block a cell of it.
static Pawns_answer sweep()
{
    for (std::int32_t i = 0; i < k; ++i)
        if (on_board(1, pawn_col[i], n, m))
            row_of(0)[pawn_col[i] - 1] = 1;
    for (std::int32_t i = 0; i < q; ++i)
        if (on_board(enemy_row[i], enemy_col[i], n, m))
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
        return answer_no();
    for (std::int32_t j = 0; j < m; ++j)
        if (row_of(n - 1)[j])
            return answer_yes();
    return answer_no();
}

// Clears what the sweep set, cell by cell rather than the whole grid.
static void forget_board()
{
    for (std::int32_t i = 0; i < q; ++i)
        if (on_board(enemy_row[i], enemy_col[i], n, m))
            enemy[enemy_row[i] - 1][enemy_col[i] - 1] = 0;
    std::memset(reach, 0, sizeof reach);
}

Pawns_answer reach_answer(Value_source& input)
{
    if (const auto refused = read_instance(input))
        return *refused;
    const Pawns_answer verdict = sweep();
    forget_board();
    return verdict;
}
