#pragma once
// The number reader of task_count.
//
// A value is a token of bytes between white space (blank, tab, CR, LF, VT, FF):
// an optional '+' or '-' and one or more decimal digits, of any length. A token
// of any other form, or whose value lies outside the range asked for, is error
// invalid_numeric_format. White space up to the end of the input reads as 0.

#include <cstdint>

#include "system_files.h"

inline constexpr int invalid_numeric_format = 106;

// Reads from the open file from here on.
void start_reading(System_file file);

// Reads the next value into value. Returns 0, invalid_numeric_format, or the
// operating system's error code when the input cannot be read.
int read_number(std::int64_t& value, std::int64_t min, std::int64_t max);
