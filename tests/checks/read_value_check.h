#pragma once
// The pawns programs' reader against stream extraction, value after value:
// one comparison, which the tests and the fuzz target share. Each returns
// what differs, or an empty string when the reader agrees.

#include <cstdint>
#include <sstream>
#include <string>

#include "pawns_runs.h"
#include "read_value.h"

namespace reader_checks {

// The pawns reader, started on text, against stream extraction of 32-bit
// integers as the plain versions read them, for `values` values. Each
// variable starts at a value no read gives by chance, so a variable that a
// failed read keeps is told from one it sets to 0.
inline std::string pawns_reader(Value_source& source, const std::string& text, int values)
{
    constexpr std::int32_t before = -1234567;
    std::istringstream stream(text);
    for (int value = 0; value < values; ++value) {
        std::int32_t got = before, expected = before;
        const bool ok = extract_value(source, got);
        plain::scan(stream, expected);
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
