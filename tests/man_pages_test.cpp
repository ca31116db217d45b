// The manual pages against the programs: the input of each page's EXAMPLES
// section, run through its program, gives the answer the page shows.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "work_dir.h"

namespace {

// The literal displays (.Bd -literal ... .Ed) of the EXAMPLES section, in order.
std::vector<std::string> example_displays(const std::string& page_path)
{
    std::ifstream page(page_path);
    std::vector<std::string> displays;
    bool in_examples = false, in_display = false;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind(".Sh ", 0) == 0)
            in_examples = line == ".Sh EXAMPLES";
        else if (in_examples && line.rfind(".Bd -literal", 0) == 0) {
            in_display = true;
            displays.emplace_back();
        } else if (in_display && line == ".Ed")
            in_display = false;
        else if (in_display)
            displays.back() += line + "\n";
    }
    return displays;
}

struct Page {
    const char* program;
    const char* path;
    const char* input;
    const char* answer;
};

TEST(ManPages, ExamplesGiveTheAnswersShown)
{
    const std::string pages = MAN_PAGES_DIR;
    const std::vector<Page> cases = {
        {PAWN_REACH, "/pawn_reach/pawn_reach.1", "pawns.in", "pawns.out"},
        {PAWN_SIM, "/pawn_sim/pawn_sim.1", "pawns.in", "pawns.out"},
        {PAWN_QUICK, "/pawn_quick/pawn_quick.1", "pawns.in", "pawns.out"},
        {TASK_COUNT, "/task_count/task_count.1", "solving.in", "solving.out"},
    };
    for (const Page& page : cases) {
        const std::vector<std::string> displays = example_displays(pages + page.path);
        ASSERT_EQ(displays.size(), 2u) << page.path << ": an input and its answer";
        Work_dir dir;
        dir.write(page.input, displays[0]);
        EXPECT_EQ(dir.run(page.program).status, 0) << page.path;
        // The page shows the answer as text; the file may end it with CR LF, LF or nothing.
        std::string answer = dir.read(page.answer).value_or("(no answer file)");
        for (const char* end : {"\r\n", "\n"})
            if (answer.size() >= std::string(end).size() && answer.ends_with(end)) {
                answer.resize(answer.size() - std::string(end).size());
                break;
            }
        EXPECT_EQ(answer + "\n", displays[1]) << page.path;
    }
}

// Every page names the project and its version where the system's name
// would stand, so a page always says which release it describes.
TEST(ManPages, NameTheProjectAndItsVersion)
{
    const std::string pages = MAN_PAGES_DIR;
    for (const char* path :
         {"/pawn_reach/pawn_reach.1", "/pawn_sim/pawn_sim.1", "/pawn_quick/pawn_quick.1", "/task_count/task_count.1"}) {
        std::ifstream page(pages + path);
        std::string os_line;
        for (std::string line; std::getline(page, line);)
            if (line.rfind(".Os", 0) == 0)
                os_line = line;
        EXPECT_EQ(os_line, std::string(".Os pawns-and-tasks ") + PROJECT_VERSION) << path;
    }
}

}  // namespace
