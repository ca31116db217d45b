#pragma once
// A plain parser of task_count's values, to check its fast reader against:
// tokens between white space, each a plain signed decimal that fits 64 bits.

#include <charconv>
#include <cstdint>
#include <string>

#include "read_number.h"

namespace plain {

inline bool is_white(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The next token as a 64-bit value: 0 at the end, 106 for anything not a
// plain signed decimal integer that fits.
inline int next_number(const std::string& text, std::size_t& pos, std::int64_t& value)
{
    while (pos < text.size() && is_white(text[pos]))
        ++pos;
    if (pos == text.size()) {
        value = 0;
        return 0;
    }
    std::size_t end = pos;
    while (end < text.size() && !is_white(text[end]))
        ++end;
    std::string token = text.substr(pos, end - pos);
    pos = end;
    if (token[0] == '+' && token.size() > 1 && token[1] != '-' && token[1] != '+')
        token.erase(0, 1);
    std::int64_t parsed = 0;
    auto [stop, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (error != std::errc() || stop != token.data() + token.size())
        return invalid_numeric_format;
    value = parsed;
    return 0;
}

}  // namespace plain
