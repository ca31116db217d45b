#pragma once
// pawn_reach's run in process, on the bytes of an input file, against its
// plain version.

#include <string>

#include "pawns_runs.h"
#include "pawns_source.h"
#include "reach.h"

namespace in_process {

inline plain::Run reach(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return from_answer(reach_answer(source_of(text, block_bytes)));
}

// What differs from the plain version: empty when they agree.
inline std::string check_reach(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return plain::difference("pawn_reach", reach(text, block_bytes),
                             plain::reach_run(text, reach_max_side, reach_max_pawns, reach_max_enemies));
}

}  // namespace in_process
