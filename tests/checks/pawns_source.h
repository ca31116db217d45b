#pragma once
// What the three pawns programs' runs in process share: the bytes of an input
// file as their reader takes them, and their answer as a plain run.

#include <string>

#include "read_value.h"
#include "run.h"
#include "task_files.h"

namespace in_process {

// The programs' readers take in-memory bytes through blocks of block_bytes,
// as they take a file's: a test or fuzz target picks any size, so values
// cut by a block's end are read too.
inline Value_source& source_of(const std::string& text, std::size_t block_bytes)
{
    static Value_source source;
    read_from_bytes(source, reinterpret_cast<const unsigned char*>(text.data()), text.size(), block_bytes);
    return source;
}

inline plain::Run from_answer(const Pawns_answer& answer)
{
    return answer.verdict != nullptr ? plain::Run{0, answer.verdict} : plain::Run{1, answer.refusal};
}

}  // namespace in_process
