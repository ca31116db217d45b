// A whole run of one program in process on any bytes as its input file:
// every byte and status it answers must be the plain version's. The build
// names the check, in_process::check_reach, check_sim, check_quick or
// check_tasks, as WHOLE_RUN_CHECK: one target per program.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "in_process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string difference = in_process::WHOLE_RUN_CHECK(text);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
