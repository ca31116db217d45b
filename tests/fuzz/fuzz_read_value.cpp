// The pawns reader on any bytes: it must never read out of bounds, and it must
// agree with stream extraction of 32-bit integers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "read_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
    if (file == nullptr)
        return 0;
    static Value_source source;
    read_from_file(source, file, true);
    std::istringstream stream(bytes);
    for (int i = 0; i < 64; ++i) {
        std::int32_t got = 0, expected = 0;
        const bool ok = read_value(source, got);
        stream >> expected;
        if (ok != !stream.fail() || got != expected)
            std::abort();
        if (!ok)
            break;
    }
    std::fclose(file);
    return 0;
}
