// pawn_quick: the verdict from the header of "pawns.in" alone.
//
// "NO" exactly when the board has a single column and at least one pawn,
// "YES" otherwise, written as a line to "pawns.out". The pawns and enemies
// are never read.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "task_files.h"

static std::int32_t n, m, k;

int main()
{
    if (open_task_files("pawn_quick", input_name().c_str(), output_name().c_str())) {
        // Extraction reads through the C stream, which keeps the reason a read failed.
        const bool read_n = static_cast<bool>(std::cin >> n);
        std::cin >> m >> k;
        if (std::ferror(stdin) != 0)
            report_unreadable_input(errno, !read_n);
    }
    write_verdict(m == 1 && k >= 1 ? verdict_no : verdict_yes, true);
    return EXIT_SUCCESS;
}
