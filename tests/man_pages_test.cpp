// The manual pages against the programs: the input of each page's EXAMPLES
// section, run through its program, gives the answer the page shows; and
// every message a page quotes reads, once the page is rendered as a reader
// sees it, as the program prints it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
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

// The page as a reader sees it: rendered by the system's formatter, with
// the overstrikes of bold and underline (a character, a backspace, and the
// character or an underscore) and any terminal escapes taken out. nullopt
// where it cannot be rendered.
std::optional<std::string> rendered(const std::string& page_path, const std::string& into)
{
    const std::string command = std::string(MAN_RENDERER) + " " + page_path + " > " + into + " 2> " + into + ".errors";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::ifstream file(into, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string raw = bytes.str();
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\b') {
            // Drops the character before it, all of its UTF-8 bytes.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xc0) == 0x80)
                text.pop_back();
            if (!text.empty())
                text.pop_back();
        } else if (raw[i] == '\x1b' && i + 1 < raw.size() && raw[i + 1] == '[') {
            while (i < raw.size() && raw[i] != 'm')
                ++i;
        } else
            text += raw[i];
    }
    return text;
}

// The rendered lines, without their indent or the blanks after them.
std::vector<std::string> bare_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::size_t end = line.find_last_not_of(' ');
        lines.push_back(start == std::string::npos ? "" : line.substr(start, end - start + 1));
    }
    return lines;
}

// Filled text as one line: each line break and the indent after it read as
// the blank it stands for, or as nothing where it follows a hyphen the
// formatter put in to break a word.
std::string joined(const std::vector<std::string>& lines)
{
    const std::string hyphen = "\u2010";
    std::string text;
    for (const std::string& line : lines) {
        if (text.ends_with(hyphen))
            text.resize(text.size() - hyphen.size());
        else if (!text.empty())
            text += ' ';
        text += line;
    }
    return text;
}

// How a page quotes what a program prints.
enum class Shown {
    display,  // a display line of its own (.Dl): the program's whole line
    ending,   // a phrase in quotes (.Dq): how the program's line ends
    form,     // a display line that shows the form of every report, not one
};

// One quotation, and the case for which the program prints it.
struct Quotation {
    const char* page;
    Shown shown;
    std::string text;        // as the page reads, rendered
    const char* program;     // run in a folder that holds only the input file
    const char* input_file;  // nullptr: the folder is empty
    std::string input;
    const char* fail_calls;  // for task_count_faults: the file calls to fail, or nullptr
    bool on_console;         // the line goes to standard output, not to standard error
};

// The line the program prints last for the case, without its line end.
std::string printed_line(const Quotation& q)
{
    Work_dir dir;
    if (q.input_file != nullptr)
        dir.write(q.input_file, q.input);
    set_environment("PLATFORM_FAIL_CALL", q.fail_calls != nullptr ? q.fail_calls : "0");
    const Run_result run = dir.run(q.program);
    set_environment("PLATFORM_FAIL_CALL", "0");
    std::string out = q.on_console ? run.console : run.errors;
    if (out.ends_with('\n'))
        out.pop_back();
    return out.substr(out.rfind('\n') + 1);
}

const char* const pages[] = {"/pawn_reach/pawn_reach.1", "/pawn_sim/pawn_sim.1", "/pawn_quick/pawn_quick.1",
                             "/task_count/task_count.1"};

// The messages are Linux's: the system's reasons for a failed call are in its
// words.
TEST(ManPages, QuotedMessagesReadAsTheProgramsPrintThem)
{
    if (std::string(MAN_RENDERER).empty())
        GTEST_SKIP() << "no manual page formatter here, or not Linux";
    const std::string small_tasks = "3 5\n7 1\n5 2\n6 0\n";
    const std::vector<Quotation> quotations = {
        {pages[0], Shown::display, "pawn_reach: n = 501 is above the limit 500", PAWN_REACH, "pawns.in", "501 3 1 0 1",
         nullptr, false},
        {pages[0], Shown::display,
         "pawn_reach: cannot read pawns.in: No such file or directory; answering for an empty board", PAWN_REACH,
         nullptr, "", nullptr, false},
        {pages[1], Shown::display, "pawn_sim: k = 1001 is above the limit 1000", PAWN_SIM, "pawns.in", "3 3 1001 0 1",
         nullptr, false},
        {pages[1], Shown::display,
         "pawn_sim: cannot read pawns.in: No such file or directory; answering for an empty board", PAWN_SIM, nullptr,
         "", nullptr, false},
        {pages[2], Shown::display,
         "pawn_quick: cannot read pawns.in: No such file or directory; answering for an empty board", PAWN_QUICK,
         nullptr, "", nullptr, false},
        {pages[3], Shown::form, "Runtime error E: description", TASK_COUNT, "solving.in", "1 x", nullptr, true},
        {pages[3], Shown::display,
         "Runtime error 106: invalid numeric format: \"abc\" is not a number (reward of task 2 in solving.in)",
         TASK_COUNT, "solving.in", "2 5\n1 1\n2 abc\n", nullptr, true},
        {pages[3], Shown::display, "Runtime error 2: cannot open solving.in: No such file or directory", TASK_COUNT,
         nullptr, "", nullptr, true},
        // Every file call from the write on failing, the answer cannot be emptied.
        {pages[3], Shown::ending, "; solving.out may hold part of an answer", TASK_COUNT_FAULTS, "solving.in",
         small_tasks, "4+", true},
    };
    const std::string into = testing::TempDir() + "man_pages_rendered";
    std::size_t checked = 0, displays_quoted = 0, displays_in_pages = 0;
    for (const char* page : pages) {
        const std::optional<std::string> text = rendered(std::string(MAN_PAGES_DIR) + page, into);
        ASSERT_TRUE(text.has_value()) << page << ": " << MAN_RENDERER << " cannot render it";
        const std::vector<std::string> lines = bare_lines(*text);
        const std::string flowing = joined(lines);
        std::ifstream source(std::string(MAN_PAGES_DIR) + page);
        for (std::string line; std::getline(source, line);)
            displays_in_pages += line.rfind(".Dl ", 0) == 0;
        for (const Quotation& q : quotations) {
            if (q.page != std::string(page))
                continue;
            bool found = false;
            if (q.shown == Shown::ending)
                for (auto [open, close] : {std::pair{"\u201c", "\u201d"}, {"\"", "\""}, {"``", "''"}})
                    found = found || flowing.find(open + q.text + close) != std::string::npos;
            else
                for (const std::string& line : lines)
                    found = found || line == q.text;
            std::string alike;
            for (const std::string& line : lines)
                if (line.substr(0, 12) == q.text.substr(0, 12))
                    alike += "\n  " + line;
            ASSERT_TRUE(found) << page << " does not show, as rendered by " << MAN_RENDERER << ":\n  " << q.text
                               << "\nits lines that begin alike:" << (alike.empty() ? "\n  (none)" : alike);
            const std::string printed = printed_line(q);
            if (q.shown == Shown::display)
                ASSERT_EQ(printed, q.text) << page << ": the program prints another line for this case";
            else if (q.shown == Shown::ending)
                ASSERT_TRUE(printed.ends_with(q.text)) << page << ": the program's line ends otherwise: " << printed;
            else
                ASSERT_EQ(printed.rfind("Runtime error 106: ", 0), 0u) << page << ": " << printed;
            displays_quoted += q.shown != Shown::ending;
            ++checked;
        }
    }
    EXPECT_EQ(checked, quotations.size());
    // A display line a page gains must be added here with its case.
    EXPECT_EQ(displays_quoted, displays_in_pages);
}

}  // namespace
