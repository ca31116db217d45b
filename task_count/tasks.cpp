#include "tasks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

Entry entries[max_tasks + 1];

static Entry spare[max_tasks + 1];

// The requirement as an unsigned key in the same order: the sign bit flipped.
static std::uint64_t sort_key(const Entry& e)
{
    return static_cast<std::uint64_t>(e.requirement) ^ (std::uint64_t{1} << 63);
}

// A least-significant-byte radix sort: each pass is stable, so the whole is,
// and a pass in which every key has the same byte is skipped.
void sort_entries(std::int32_t count)
{
    if (count < 2)
        return;
    static std::uint32_t tally[8][256];
    std::memset(tally, 0, sizeof tally);
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::uint64_t key = sort_key(entries[i]);
        for (int b = 0; b < 8; ++b)
            ++tally[b][(key >> (8 * b)) & 0xff];
    }

    Entry* from = entries + 1;
    Entry* to = spare + 1;
    for (int b = 0; b < 8; ++b) {
        std::uint32_t* t = tally[b];
        if (t[(sort_key(from[0]) >> (8 * b)) & 0xff] == static_cast<std::uint32_t>(count))
            continue;
        std::uint32_t start = 0;
        for (int d = 0; d < 256; ++d) {
            const std::uint32_t size = t[d];
            t[d] = start;
            start += size;
        }
        for (std::int32_t i = 0; i < count; ++i)
            to[t[(sort_key(from[i]) >> (8 * b)) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != entries + 1)
        std::copy(from, from + count, entries + 1);
}

std::int32_t count_solved(std::int64_t level, std::int32_t count)
{
    std::int32_t solved = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        if (entries[i].requirement > level)
            break;
        ++solved;
        level = static_cast<std::int64_t>(static_cast<std::uint64_t>(level) +
                                          static_cast<std::uint64_t>(entries[i].reward));
    }
    return solved;
}
