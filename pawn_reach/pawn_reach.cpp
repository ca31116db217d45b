// pawn_reach: can some pawn, moving on its own, reach the last row?
//
// Reads "pawns.in", writes "YES" or "NO" as a line to "pawns.out".

#include "reach.h"

static Value_source input;

int main()
{
    const bool opened = open_task_files(reach_program, input_name().c_str(), output_name().c_str());
    read_from_file(input, stdin, opened);
    const Pawns_answer answer = reach_answer(input);
    if (input.error != 0)
        report_unreadable_input(input.error, input.values == 0);
    return write_answer(answer, true);
}
