#pragma once
// pawn_quick's run in process, on the bytes of an input file, against its
// plain version.

#include <sstream>
#include <string>

#include "pawns_runs.h"
#include "pawns_source.h"
#include "quick.h"

namespace in_process {

inline plain::Run quick(const std::string& text)
{
    std::istringstream in(text);
    int values_read = 0;
    return from_answer(quick_answer(in, values_read));
}

// What differs from the plain version: empty when they agree. pawn_quick reads
// by stream extraction, which has no blocks of its own.
inline std::string check_quick(const std::string& text, std::size_t = 0)
{
    return plain::difference("pawn_quick", quick(text), plain::quick_run(text));
}

}  // namespace in_process
