// The stem and the file names formed from it, kept apart from the rest so
// that a program naming its files by literals does not carry them.

#include "task_files.h"

const std::string task_stem = "pawns";

std::string input_name()
{
    return task_stem + ".in";
}

std::string output_name()
{
    return task_stem + ".out";
}
