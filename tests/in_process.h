#pragma once
// The four programs' runs in process, on the bytes of an input file, as the
// plain versions give them: the logic each main binds to its files.

#include <sstream>
#include <string>

#include "moves.h"
#include "plain_runs.h"
#include "quick.h"
#include "reach.h"
#include "read_number.h"
#include "sim.h"
#include "task_run.h"

namespace in_process {

inline plain::Run from_answer(const Pawns_answer& answer)
{
    return answer.verdict != nullptr ? plain::Run{0, answer.verdict} : plain::Run{1, answer.refusal};
}

// The programs' readers take in-memory bytes through blocks of block_bytes,
// as they take a file's: a test or fuzz target picks any size, so values
// cut by a block's end are read too.
inline Value_source& source_of(const std::string& text, std::size_t block_bytes)
{
    static Value_source source;
    read_from_bytes(source, reinterpret_cast<const unsigned char*>(text.data()), text.size(), block_bytes);
    return source;
}

inline plain::Run reach(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return from_answer(reach_answer(source_of(text, block_bytes)));
}

inline plain::Run sim(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return from_answer(sim_answer(source_of(text, block_bytes)));
}

inline plain::Run quick(const std::string& text)
{
    std::istringstream in(text);
    int values_read = 0;
    return from_answer(quick_answer(in, values_read));
}

inline plain::Run tasks(const std::string& text, std::size_t block_bytes = input_block_size)
{
    start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), block_bytes);
    const Task_answer answer = solve_tasks();
    return {answer.status, answer.text};
}

// What differs between a run and the plain one: empty when they agree.
inline std::string difference(const char* program, const plain::Run& got, const plain::Run& expected)
{
    if (got == expected)
        return "";
    return std::string(program) + " gives " + std::to_string(got.status) + " \"" + got.line + "\", the plain version " +
           std::to_string(expected.status) + " \"" + expected.line + "\"";
}

inline std::string check_reach(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return difference("pawn_reach", reach(text, block_bytes),
                      plain::reach_run(text, reach_max_side, reach_max_pawns, reach_max_enemies));
}

inline std::string check_sim(const std::string& text, std::size_t block_bytes = value_block_size)
{
    return difference("pawn_sim", sim(text, block_bytes), plain::sim_run(text, sim_max_side, sim_max_pawns));
}

// pawn_quick reads by stream extraction, which has no blocks of its own.
inline std::string check_quick(const std::string& text, std::size_t = 0)
{
    return difference("pawn_quick", quick(text), plain::quick_run(text));
}

inline std::string check_tasks(const std::string& text, std::size_t block_bytes = input_block_size)
{
    return difference("task_count", tasks(text, block_bytes), plain::task_run(text));
}

}  // namespace in_process
