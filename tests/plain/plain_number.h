#pragma once
// A plain parser of task_count's values, to check its fast reader against:
// tokens between white space, each a plain signed decimal that fits 64 bits.

#include <charconv>
#include <climits>
#include <cstdint>
#include <string>

namespace plain {

// The error number of a value that is not a plain signed decimal that fits.
inline constexpr int invalid_number = 106;

inline bool is_white(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The next token between white space; empty at the end of the text.
inline std::string next_token(const std::string& text, std::size_t& pos)
{
    while (pos < text.size() && is_white(text[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !is_white(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

// A token of an optional sign and one or more digits.
inline bool is_integer(const std::string& token)
{
    const std::size_t first = !token.empty() && (token[0] == '+' || token[0] == '-');
    if (first == token.size())
        return false;
    for (std::size_t i = first; i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9')
            return false;
    return true;
}

// The token's value when it is an integer within [min, max].
inline bool value_of(const std::string& token, std::int64_t min, std::int64_t max, std::int64_t& value)
{
    if (!is_integer(token))
        return false;
    const char* first = token.data() + (token[0] == '+');
    const char* last = token.data() + token.size();
    std::int64_t parsed = 0;
    const auto [stop, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || stop != last || parsed < min || parsed > max)
        return false;
    value = parsed;
    return true;
}

// The next token as a 64-bit value: 0 at the end, 106 for anything not a
// plain signed decimal integer that fits.
inline int next_number(const std::string& text, std::size_t& pos, std::int64_t& value)
{
    const std::string token = next_token(text, pos);
    value = 0;
    if (token.empty())
        return 0;
    return value_of(token, INT64_MIN, INT64_MAX, value) ? 0 : invalid_number;
}

}  // namespace plain
