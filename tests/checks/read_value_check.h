#pragma once
// The pawns programs' reader against stream extraction, value after value:
// one comparison, which the tests and the fuzz target share. Each returns
// what differs, or an empty string when the reader agrees.

#include <cstdint>
#include <sstream>
#include <string>

#include "read_value.h"

namespace reader_checks {

// The pawns reader, started on text, against stream extraction of 32-bit
// integers, each into a variable that starts at 0, for `values` values.
inline std::string pawns_reader(Value_source& source, const std::string& text, int values)
{
    std::istringstream stream(text);
    for (int value = 0; value < values; ++value) {
        std::int32_t got = 0, expected = 0;
        const bool ok = read_value(source, got);
        stream >> expected;
        if (ok != !stream.fail() || got != expected)
            return "value " + std::to_string(value) + ": the reader gives " + std::to_string(got) +
                   (ok ? "" : ", failed") + "; the stream " + std::to_string(expected) +
                   (stream.fail() ? ", failed" : "");
    }
    return "";
}

// The same, the text read from memory block_bytes at a time.
inline std::string pawns_reader_in_blocks(const std::string& text, std::size_t block_bytes, int values)
{
    static Value_source source;
    read_from_bytes(source, reinterpret_cast<const unsigned char*>(text.data()), text.size(), block_bytes);
    return pawns_reader(source, text, values);
}

}  // namespace reader_checks
