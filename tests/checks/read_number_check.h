#pragma once
// task_count's reader against the plain parser, value after value: one
// comparison, which the tests and the fuzz target share. Each returns what
// differs, or an empty string when the reader agrees.

#include <cstdint>
#include <string>

#include "plain_number.h"
#include "read_number.h"

namespace reader_checks {

// The reader's room of its own size exactly, so that the sanitizers catch a
// read or write past it.
inline unsigned char room[input_block_room];

// task_count's reader, started on text, against the plain parser, up to
// `values` values or the first error; at the end of the text it must read 0.
inline std::string task_reader(const std::string& text, int values)
{
    std::size_t pos = 0;
    int error = 0;
    for (int value = 0; value <= values && error == 0; ++value) {
        std::int64_t got = 0, expected = 0;
        const bool at_end = pos >= text.size();
        error = read_number(got, INT64_MIN, INT64_MAX);
        const int expected_error = plain::next_number(text, pos, expected);
        if (error != expected_error || got != expected)
            return "value " + std::to_string(value) + ": the reader gives " + std::to_string(got) + ", error " +
                   std::to_string(error) + "; the plain parser " + std::to_string(expected) + ", error " +
                   std::to_string(expected_error);
        if (at_end)
            break;
    }
    return "";
}

// The same, the text read from memory block_bytes at a time.
inline std::string task_reader_in_blocks(const std::string& text, std::size_t block_bytes, int values)
{
    start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), room, block_bytes);
    return task_reader(text, values);
}

}  // namespace reader_checks
