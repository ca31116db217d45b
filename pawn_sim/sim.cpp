// Pawns block one another, and an enemy one pawn takes is gone for all.

#include "sim.h"

#include <cstdint>

#include "moves.h"

static std::int32_t n, m, k, q;
static std::int32_t enemy_row, enemy_col;
static Pawns_answer answer;

static bool within_limits()
{
    return within_limit(answer, "pawn_sim", "n", n, sim_max_side) &&
           within_limit(answer, "pawn_sim", "m", m, sim_max_side) &&
           within_limit(answer, "pawn_sim", "k", k, sim_max_pawns);
}

// Pawns go on the board before enemies, so an enemy on a start cell replaces
// the pawn there on the board while the pawn stays listed.
static bool read_pieces(Value_source& input)
{
    n = m = k = q = 0;
    enemy_row = enemy_col = 0;
    read_header(input, n, m, k, q);
    if (!within_limits())
        return false;
    new_game(n, m);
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
    return true;
}

Pawns_answer sim_answer(Value_source& input)
{
    if (!read_pieces(input))
        return answer;
    return answer = verdict_answer(play_moves());
}
