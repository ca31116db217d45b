#pragma once
// The number reader of task_count.
//
// A value is a token of bytes between white space (blank, tab, CR, LF, VT, FF):
// an optional '+' or '-' and one or more decimal digits, of any length. A token
// of any other form, or whose value lies outside the range asked for, is error
// invalid_numeric_format. White space up to the end of the input reads as 0.

#include <cstddef>
#include <cstdint>

#include "system_files.h"

inline constexpr int invalid_numeric_format = 106;

// How much of a bad value an error report shows.
inline constexpr std::size_t shown_token_bytes = 40;

// Reads from the open file from here on.
void start_reading(System_file file);
// Reads the size bytes at data from here on; they must outlive the reading.
void start_reading_bytes(const unsigned char* data, std::size_t size);

// Reads the next value into value. Returns 0, invalid_numeric_format, or the
// operating system's error code when the input cannot be read.
int read_number(std::int64_t& value, std::int64_t min, std::int64_t max);

// The operating system's error code of the failed read, or 0 when every read
// succeeded: tells a failed read from a bad value.
int input_error();

// The value that read_number just found bad, for the report: its first
// shown_token_bytes bytes, its whole size, and whether it is a well-formed
// integer, so that only its size was wrong. Reads on to the value's end.
struct Token_text {
    char bytes[shown_token_bytes];
    std::size_t size;
    bool integer;
};
Token_text bad_token();
