#pragma once
// pawn_sim's run in process, on the bytes of an input file, against its plain
// version; and a game set up from a board, for the tests of the game and the
// in-process bench.

#include <string>

#include "boards.h"
#include "moves.h"
#include "pawns_runs.h"
#include "pawns_source.h"
#include "sim.h"

namespace in_process {

inline plain::Run sim(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return from_answer(sim_answer(source_of(text, block_bytes)));
}

// What differs from the plain version: empty when they agree.
inline std::string check_sim(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return plain::difference("pawn_sim", sim(text, block_bytes), plain::sim_run(text, sim_max_side, sim_max_pawns));
}

// A new game with the board's pieces placed, pawns first, ready to play.
inline void set_up_game(const Board& b)
{
    new_game(b.n, b.m);
    for (int c : b.pawns)
        place_pawn(c);
    for (auto [r, c] : b.enemies)
        place_enemy(r, c);
}

}  // namespace in_process
