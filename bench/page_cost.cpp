// What fresh memory costs on this machine, timed by bench.py as fresh
// processes: touches PAGES pages of 4 KiB of a zeroed program-wide array, in
// ordinary pages or, with "huge", after asking for huge pages.
//   page_cost PAGES [huge]

#include <cstdlib>
#include <cstring>

#include "platform.h"

struct alignas(storage_alignment) Memory {
    unsigned char bytes[16 << 20];
};
static Memory memory;

int main(int argc, char** argv)
{
    const long pages = argc > 1 ? std::atol(argv[1]) : 0;
    if (pages < 0 || pages > static_cast<long>(sizeof memory.bytes / 4096))
        return 1;
    if (argc > 2 && std::strcmp(argv[2], "huge") == 0)
        hint_huge_pages(&memory, sizeof memory);
    for (long i = 0; i < pages; ++i)
        memory.bytes[i * 4096] = 1;
    return memory.bytes[0] == (pages > 0 ? 1 : 0) ? 0 : 1;
}
