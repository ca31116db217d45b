#pragma once
// task_count's reader against the plain parser, value after value: one
// comparison, which the tests and the fuzz target share. Each returns what
// differs, or an empty string when the reader agrees.

#include <cstdint>
#include <string>

#include "plain_number.h"
#include "read_number.h"
#include "read_pairs.h"

namespace reader_checks {

// The reader's room, of exactly the size the reader states
// (input_block_room) and no more, as the program's own storage, which lends
// more, is not: a load past what the reader states is then past this room,
// which the address sanitizer reports.
inline unsigned char* const room = new unsigned char[input_block_room];

// What differs between a value read and the plain parser's, or "".
inline std::string value_difference(int value, std::int64_t got, int error, std::int64_t expected, int expected_error)
{
    if (error == expected_error && got == expected)
        return "";
    return "value " + std::to_string(value) + ": the reader gives " + std::to_string(got) + ", error " +
           std::to_string(error) + "; the plain parser " + std::to_string(expected) + ", error " +
           std::to_string(expected_error);
}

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
        if (std::string d = value_difference(value, got, error, expected, expected_error); !d.empty())
            return d;
        if (at_end)
            break;
    }
    return "";
}

// task_count's way of reading tasks, started on text: `lead` values value by
// value, as the header is read (the first fills the block), then pairs many
// at a time by read_pairs (at most three a call, so that calls end often)
// and, where that stops, a pair value by value; against the plain parser, up
// to `values` values or the first error.
inline std::string task_pairs_reader(const std::string& text, int lead, int values)
{
    std::size_t pos = 0;
    for (int value = 0; value < lead; ++value) {
        std::int64_t read = 0, expected = 0;
        const int error = read_number(read, INT64_MIN, INT64_MAX);
        const int expected_error = plain::next_number(text, pos, expected);
        if (std::string d = value_difference(value, read, error, expected, expected_error); !d.empty())
            return d;
        if (error != 0)
            return "";
    }
    for (int value = lead; value <= values;) {
        Entry pairs[3] = {};
        const std::size_t got = read_pairs(pairs, 3);
        for (std::size_t i = 0; i < got; ++i)
            for (const std::int64_t read : {pairs[i].requirement, pairs[i].reward}) {
                std::int64_t expected = 0;
                const int expected_error = plain::next_number(text, pos, expected);
                if (std::string d = value_difference(value++, read, 0, expected, expected_error); !d.empty())
                    return "in a pair read whole, " + d;
            }
        if (got == 3)
            continue;
        for (int i = 0; i < 2; ++i) {
            std::int64_t read = 0, expected = 0;
            const bool at_end = pos >= text.size();
            const int error = read_number(read, INT64_MIN, INT64_MAX);
            const int expected_error = plain::next_number(text, pos, expected);
            if (std::string d = value_difference(value++, read, error, expected, expected_error); !d.empty())
                return d;
            if (error != 0 || at_end)
                return "";
        }
    }
    return "";
}

// The same, the text read from memory block_bytes at a time: value by value,
// and by pairs on the portable path and on the vector path where the
// processor has one.
inline std::string task_reader_in_blocks(const std::string& text, std::size_t block_bytes, int values)
{
    const auto start = [&] {
        start_reading_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), room, block_bytes);
    };
    start();
    std::string difference = task_reader(text, values);
    for (const bool vector : {false, true})
        for (const int lead : {1, 2}) {
            if (!difference.empty() || use_vector_pairs(vector) != vector)
                break;
            start();
            difference = task_pairs_reader(text, lead, values);
            if (!difference.empty())
                difference += (vector ? ", pairs on the vector path after " : ", pairs on the portable path after ") +
                              std::to_string(lead) + " values";
        }
    use_vector_pairs(true);
    return difference;
}

}  // namespace reader_checks
