// What a pawns program must answer on "pawns.in", by the plain versions the
// tests trust: the bench checks each program's answer against it before it
// times anything.
//   plain_answer pawn_reach|pawn_sim|pawn_quick   prints the verdict word

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "moves.h"
#include "pawns_runs.h"
#include "reach.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream in("pawns.in", std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    const std::string program = argv[1];
    plain::Run run{};
    if (program == "pawn_reach")
        run = plain::reach_run(text, reach_max_side, reach_max_pawns, reach_max_enemies);
    else if (program == "pawn_sim")
        run = plain::sim_run(text, sim_max_side, sim_max_pawns);
    else if (program == "pawn_quick")
        run = plain::quick_run(text);
    else
        return 2;
    std::printf("%s\n", run.line.c_str());
    return run.status;
}
