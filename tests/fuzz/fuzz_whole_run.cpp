// A whole run of one program in process on any bytes as its input file, read
// through blocks of a size the input's first two bytes give: every byte and
// status it answers must be the plain version's. The build names the check,
// in_process::check_reach, check_sim, check_quick or check_tasks, as
// WHOLE_RUN_CHECK: one target per program.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "block_size.h"
#include "pawn_quick.h"
#include "pawn_reach.h"
#include "pawn_sim.h"
#include "task_count.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::size_t block = reader_checks::block_size_of(data[0], data[1], input_block_size);
    const std::string difference = in_process::WHOLE_RUN_CHECK(text, block);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
