// The floor of a pawns run: what any correct program must do before it can
// answer. It starts, reads all of "pawns.in" through a block buffer, turns
// every value into a number with no checks, puts every pawn and enemy on a
// board and writes a word. Nothing a real run could skip.

#include <cstdint>
#include <cstdio>

#include "floor_values.h"

static unsigned char buffer[1 << 16];
static unsigned char board[512][512];
static std::int32_t values[4 + 2000 + 2 * 40000];

int main()
{
    std::FILE* in = std::fopen("pawns.in", "rb");
    if (in == nullptr)
        return 1;
    std::size_t count = 0;
    Floor_values parse([&count](std::int64_t value) {
        if (count < sizeof values / sizeof values[0])
            values[count++] = static_cast<std::int32_t>(value);
    });
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        parse.feed(buffer, got);
    parse.finish();
    std::fclose(in);

    const std::size_t k = static_cast<std::size_t>(values[2]);
    for (std::size_t i = 4; i < 4 + k && i < count; ++i)
        board[1][values[i] & 511] = 2;
    for (std::size_t i = 4 + k; i + 1 < count; i += 2)
        board[values[i] & 511][values[i + 1] & 511] = 1;

    std::FILE* out = std::fopen("pawns.out", "w");
    if (out == nullptr)
        return 1;
    std::fputs(board[1][1] != 0 ? "YES" : "NO", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
