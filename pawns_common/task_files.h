#pragma once
// The files of the pawns programs: names, reopening the standard streams onto
// them, writing the verdict, and refusing input beyond what a program holds.

#include <string>

// The stem from which the file names are formed.
extern const std::string task_stem;

inline constexpr char verdict_yes[] = "YES";
inline constexpr char verdict_no[] = "NO";

std::string input_name();   // task_stem + ".in"
std::string output_name();  // task_stem + ".out"

// Reopens standard input onto in_name and standard output onto out_name, both
// in text mode. Returns false when the input cannot be opened: it then reads as
// empty, and one line on standard error says so. An answer file that cannot be
// created ends the run with status 1.
// program names the program in every message; it must be a literal.
bool open_task_files(const char* program, const char* in_name, const char* out_name);

// Says on standard error that the input could not be read, why (the errno
// value `error`), and that the verdict is for an empty board, or, when some
// values were read, for those values. The run goes on to its verdict.
void report_unreadable_input(int error, bool empty);

// Writes the verdict word, followed by a newline when as_line, and closes
// standard output. An answer that cannot be written ends the run with status 1.
void write_verdict(const char* word, bool as_line);

// Refuses input beyond what a program holds: a value above its limit ends the
// run with status 1 and one line on standard error, and no verdict.
void check_limit(const char* name, long value, long limit);
