// The floor of a task_count run: what any correct program must do before it
// can sort. It starts, reads all of "solving.in" through a block buffer, turns
// every value into a number with no checks and fills one 16-byte entry per
// task, then writes the number of tasks. Nothing a real run could skip.
//   task_floor [huge]   (huge: the same, its storage in huge pages)

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "floor_values.h"
#include "platform.h"
#include "tasks.h"

struct alignas(storage_alignment) Floor_storage {
    // A 0 byte after the bytes read, and room for an eight-byte load from there.
    unsigned char buffer[(1 << 16) + 8];
    Entry entries[max_tasks + 1];
};
static Floor_storage storage;

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "huge") == 0)
        hint_huge_pages(&storage, sizeof storage);
    System_file in = 0, out = 0;
    if (open_input("solving.in", in) != 0 || create_output("solving.out", out) != 0)
        return 1;
    std::int64_t values[2] = {0, 0};
    std::int64_t count = 0;  // values seen
    Floor_values parse([&](std::int64_t value) {
        if (count >= 2)
            values[(count - 2) % 2] = value;
        if (count >= 3 && (count - 2) % 2 == 1 && (count - 2) / 2 < max_tasks)
            storage.entries[1 + (count - 2) / 2] = {values[0], values[1]};
        ++count;
    });
    for (std::size_t got; read_block(in, storage.buffer, 1 << 16, got) == 0 && got > 0;) {
        storage.buffer[got] = 0;
        parse.feed(storage.buffer, got);
    }
    parse.finish();
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%lld\r\n", static_cast<long long>((count - 2) / 2));
    write_all(out, line, static_cast<std::size_t>(size));
    close_file(in);
    return close_file(out) == 0 ? 0 : 1;
}
