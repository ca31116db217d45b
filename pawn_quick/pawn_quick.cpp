// pawn_quick: the verdict from the header of "pawns.in" alone.
//
// "NO" exactly when the board has a single column and at least one pawn,
// "YES" otherwise, written as a line to "pawns.out". The pawns and enemies
// are never read.

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "quick.h"

static std::istringstream nothing;

int main()
{
    const bool opened = open_task_files(quick_program, input_name().c_str(), output_name().c_str());
    int values_read = 0;
    const Pawns_answer answer = quick_answer(opened ? std::cin : nothing, values_read);
    // Extraction reads through the C stream, which keeps the reason a read failed.
    if (opened && std::ferror(stdin) != 0)
        report_unreadable_input(errno, values_read == 0);
    return write_answer(answer, true);
}
