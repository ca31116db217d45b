#pragma once
// The files of the pawns programs: names, reopening the standard streams onto
// them, and writing what a run answers: a verdict, or a refusal of input
// beyond what the program holds.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

// The stem from which the file names are formed.
extern const std::string task_stem;

inline constexpr char verdict_yes[] = "YES";
inline constexpr char verdict_no[] = "NO";

std::string input_name();   // task_stem + ".in"
std::string output_name();  // task_stem + ".out"

// What one run of a pawns program answers. The programs' logic fills it from
// the input alone; only main touches the files.
struct Pawns_answer {
    const char* verdict;  // verdict_yes or verdict_no; nullptr when refused
    char refusal[96];     // then the line for standard error, without its line end
};

inline Pawns_answer verdict_answer(bool yes)
{
    return {yes ? verdict_yes : verdict_no, {}};
}

// A header value and the most that a program holds of it.
struct Limit {
    const char* name;
    std::int32_t value;
    std::int32_t most;
};

// The refusal of the first value above its limit, if any.
std::optional<Pawns_answer> refusal_of(const char* program, std::initializer_list<Limit> limits);

// Whether a cell lies on a board of rows x cols: pieces elsewhere are left out.
inline bool on_board(std::int32_t row, std::int32_t col, std::int32_t rows, std::int32_t cols)
{
    return row >= 1 && row <= rows && col >= 1 && col <= cols;
}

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

// Writes the answer: the verdict word to standard output, followed by a
// newline when as_line, or the refusal to standard error. Closes standard
// output and returns the exit status: 0 for a verdict, 1 for a refusal. An
// answer that cannot be written ends the run with status 1.
int write_answer(const Pawns_answer& answer, bool as_line);
