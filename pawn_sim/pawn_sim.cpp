// pawn_sim: plays all pawns together on one board until none can move.
//
// Reads "pawns.in" and writes the bare word "YES" or "NO" to "pawns.out":
// "YES" when a pawn ends on the last row.

#include "sim.h"

static Value_source input;

int main()
{
    read_from_file(input, stdin, open_task_files(sim_program, "pawns.in", "pawns.out"));
    const Pawns_answer answer = sim_answer(input);
    if (input.error != 0)
        report_unreadable_input(input.error, input.values == 0);
    return write_answer(answer, false);
}
