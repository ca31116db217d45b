#pragma once
// task_count's run in process, on the bytes of an input file, against its
// plain version.

#include <string>

#include "read_number.h"
#include "task_run.h"
#include "task_runs.h"
#include "tasks.h"

namespace in_process {

inline plain::Run tasks(const std::string& text, std::size_t block_bytes = input_block_size)
{
    start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), reading_room(), block_bytes);
    const Task_answer answer = solve_tasks();
    return {answer.status, answer.text};
}

// What differs from the plain version: empty when they agree.
inline std::string check_tasks(const std::string& text, std::size_t block_bytes = input_block_size)
{
    return plain::difference("task_count", tasks(text, block_bytes), plain::task_run(text));
}

}  // namespace in_process
