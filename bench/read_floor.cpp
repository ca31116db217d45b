// The read floor: a program that only starts, reads all of its input file
// ("solving.in", or the file named) through a 64 KiB block, adds its bytes into one word (a sum the compiler
// vectorises, so that no byte is skipped and none costs more than it must),
// and writes a line. No program that answers from the file can do
// less; every program is measured against it.

#include <cstdint>
#include <cstdio>

#include "platform.h"

static unsigned char block[1 << 16];

int main(int argc, char** argv)
{
    System_file in = 0, out = 0;
    if (open_input(argc > 1 ? argv[1] : "solving.in", in) != 0 || create_output("read_floor.out", out) != 0)
        return 1;
    std::uint64_t word = 0;
    for (std::size_t got; read_block(in, block, sizeof block, got) == 0 && got > 0;)
        for (std::size_t i = 0; i < got; ++i)
            word += block[i];
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%llu\r\n", static_cast<unsigned long long>(word));
    write_all(out, line, static_cast<std::size_t>(size));
    close_file(in);
    return close_file(out) == 0 ? 0 : 1;
}
