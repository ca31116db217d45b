// One reader on any bytes, read from memory through blocks of a size the
// input's first two bytes give: it must never read out of bounds, and it
// must agree with its plain version. The build names the comparison's header
// as READER_CHECK_HEADER, the comparison, reader_checks::pawns_reader_in_blocks
// or task_reader_in_blocks, as READER_CHECK, and the reader's real block as
// READER_BLOCK: one target per reader.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "block_size.h"
#include READER_CHECK_HEADER

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t block = reader_checks::block_size_of(data[0], data[1], READER_BLOCK);
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string difference = reader_checks::READER_CHECK(text, block, 64);
    if (!difference.empty()) {
        std::fprintf(stderr, "block of %zu: %s\n", block, difference.c_str());
        std::abort();
    }
    return 0;
}
