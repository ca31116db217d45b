// Pawns block one another, and an enemy one pawn captures is gone for all.

#include "sim.h"

#include <cstdint>
#include <optional>

#include "moves.h"

static std::int32_t enemy_row, enemy_col;

// Pawns go on the board before enemies, so an enemy on a start cell replaces
// the pawn there on the board while the pawn stays listed. Returns the
// refusal of a header beyond what the program holds, if any.
static std::optional<Pawns_answer> read_pieces(Value_source& input)
{
    // The board's sides go to the game, which keeps them.
    std::int32_t n = 0, m = 0, k = 0, q = 0;
    enemy_row = enemy_col = 0;
    read_header(input, n, m, k, q);
    if (auto refused =
            refusal_of(sim_program, {{"n", n, sim_max_side}, {"m", m, sim_max_side}, {"k", k, sim_max_pawns}}))
        return refused;
    new_game(n, m);
    for (std::int32_t i = 0; i < k; ++i) {
        std::int32_t col = 0;
        extract_value(input, col);
        place_pawn(col);
    }
    // After a failed read every later pair keeps the last values read and
    // lands on the same cell again, so the rest of the count changes nothing.
    for (std::int32_t i = 0; i < q && !input.failed; ++i) {
        extract_value(input, enemy_row);
        extract_value(input, enemy_col);
        place_enemy(enemy_row, enemy_col);
    }
    return std::nullopt;
}

Pawns_answer sim_answer(Value_source& input)
{
    if (const auto refused = read_pieces(input))
        return *refused;
    return verdict_answer(play_moves());
}
