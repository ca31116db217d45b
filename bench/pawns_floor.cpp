// The floor of a pawns run: what any correct program must do before it can
// answer. It starts, reads all of "pawns.in" through a block buffer, turns
// every value into a number with no checks, puts every pawn and enemy on a
// board of the program's own largest size as it is read and writes a word.
// No value is kept once it is placed. Nothing a real run could skip.
//   pawns_floor SIDE [huge]   (the board's side: 200 for pawn_sim, 500 for
//                             pawn_reach; huge: the storage in huge pages)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "floor_values.h"
#include "platform.h"

struct alignas(storage_alignment) Floor_storage {
    // A 0 byte after the bytes read, and room for an eight-byte load from there.
    unsigned char buffer[(1 << 16) + 8];
    unsigned char board[500 * 500];
};
static Floor_storage storage;

int main(int argc, char** argv)
{
    const std::uint32_t side = argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 500;
    if (side == 0 || side > 500)
        return 1;
    if (argc > 2 && std::strcmp(argv[2], "huge") == 0)
        hint_huge_pages(&storage, sizeof storage);
    unsigned char* const buffer = storage.buffer;
    unsigned char* const board = storage.board;
    std::FILE* in = std::fopen("pawns.in", "rb");
    if (in == nullptr)
        return 1;
    // Values 0-3 are the header; then k pawn columns; then rows and columns.
    std::int64_t seen = 0, k = 0;
    std::uint32_t row = 0;
    Floor_values parse([&](std::int64_t value) {
        const auto at = static_cast<std::uint32_t>(value) % side;
        if (seen == 2)
            k = value;
        if (seen >= 4 && seen < 4 + k)
            board[side + at] = 2;
        else if (seen >= 4 && (seen - 4 - k) % 2 == 0)
            row = at;
        else if (seen >= 4)
            board[row * side + at] = 1;
        ++seen;
    });
    for (std::size_t got; (got = std::fread(buffer, 1, 1 << 16, in)) > 0;) {
        buffer[got] = 0;
        parse.feed(buffer, got);
    }
    parse.finish();
    std::fclose(in);

    std::FILE* out = std::fopen("pawns.out", "w");
    if (out == nullptr)
        return 1;
    std::fputs(board[side + 1] != 0 ? "YES" : "NO", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
