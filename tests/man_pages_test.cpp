// The manual pages against the programs: the input of each page's EXAMPLES
// section, run through its program, gives the answer the page shows; every
// message a page quotes, on a display line of its own (.Dl) or in quotes
// (.Dq), reads, once the page is rendered as a reader sees it, as the program
// prints it, counted page by page; and the pawns pages' words for an answer
// file nothing could empty end the line the program prints then.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    const char* path;  // under MAN_PAGES_DIR
    const char* input;
    const char* answer;
};

// Every page, for every test here.
const Page pages[] = {
    {PAWN_REACH, "/pawn_reach/pawn_reach.1", "pawns.in", "pawns.out"},
    {PAWN_SIM, "/pawn_sim/pawn_sim.1", "pawns.in", "pawns.out"},
    {PAWN_QUICK, "/pawn_quick/pawn_quick.1", "pawns.in", "pawns.out"},
    {TASK_COUNT, "/task_count/task_count.1", "solving.in", "solving.out"},
};

TEST(ManPages, ExamplesGiveTheAnswersShown)
{
    for (const Page& page : pages) {
        const std::vector<std::string> displays = example_displays(MAN_PAGES_DIR + std::string(page.path));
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
    for (const Page& page : pages) {
        std::ifstream source(MAN_PAGES_DIR + std::string(page.path));
        std::string os_line;
        for (std::string line; std::getline(source, line);)
            if (line.rfind(".Os", 0) == 0)
                os_line = line;
        EXPECT_EQ(os_line, std::string(".Os pawns-and-tasks ") + PROJECT_VERSION) << page.path;
    }
}

// The page as a reader sees it: rendered by the system's formatter, with
// the overstrikes of bold and underline (a character, a backspace, and the
// character or an underscore) and any terminal escapes taken out. nullopt
// where it cannot be rendered.
std::optional<std::string> rendered(const std::string& page_path, const std::string& into)
{
    const std::string command =
        std::string(MAN_RENDERER) + " '" + page_path + "' > '" + into + "' 2> '" + into + ".errors'";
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
    const Page& page;
    Shown shown;
    std::string text;        // as the page reads, rendered
    const char* program;     // run in a folder that holds only the input file
    const char* input_file;  // nullptr: the folder is empty
    std::string input;
    const char* fail_calls;  // for task_count_faults: the file calls to fail, or nullptr
    bool on_console;         // the line goes to standard output, not to standard error
};

// The line the program prints last for the case, without its line end.
std::string last_line(std::string out)
{
    if (out.ends_with('\n'))
        out.pop_back();
    return out.substr(out.rfind('\n') + 1);
}

std::string printed_line(const Quotation& q)
{
    Work_dir dir;
    if (q.input_file != nullptr)
        dir.write(q.input_file, q.input);
    set_environment("PLATFORM_FAIL_CALL", q.fail_calls != nullptr ? q.fail_calls : "0");
    const Run_result run = dir.run(q.program);
    set_environment("PLATFORM_FAIL_CALL", "0");
    return last_line(q.on_console ? run.console : run.errors);
}

// The page, rendered, as its lines and as one flowing text.
struct Rendered_page {
    std::vector<std::string> lines;
    std::string flowing;
};

std::optional<Rendered_page> render(const Page& page)
{
    // A folder of its own: the tests run at once, each in a process of its
    // own, and a file of one name for all had one test read what another was
    // still writing.
    const Work_dir dir;
    const std::optional<std::string> text =
        rendered(MAN_PAGES_DIR + std::string(page.path), (dir.path() / "rendered").string());
    if (!text.has_value())
        return std::nullopt;
    Rendered_page shown{bare_lines(*text), ""};
    shown.flowing = joined(shown.lines);
    return shown;
}

// Whether the rendered page shows the quotation as the quotation says.
bool shows(const Rendered_page& shown, const Quotation& q)
{
    if (q.shown == Shown::ending) {
        for (auto [open, close] : {std::pair{"\u201c", "\u201d"}, {"\"", "\""}, {"``", "''"}})
            if (shown.flowing.find(open + q.text + close) != std::string::npos)
                return true;
        return false;
    }
    for (const std::string& line : shown.lines)
        if (line == q.text)
            return true;
    return false;
}

// How many messages the page's source quotes: its display lines (.Dl) and
// its quotations (.Dq) but for the verdict words, which are answers.
std::size_t messages_quoted(const Page& page)
{
    std::ifstream source(MAN_PAGES_DIR + std::string(page.path));
    std::size_t quoted = 0;
    for (std::string line; std::getline(source, line);) {
        if (line.rfind(".Dl ", 0) == 0)
            ++quoted;
        for (std::size_t at = line.find("Dq "); at != std::string::npos; at = line.find("Dq ", at + 3)) {
            const bool macro = (at == 1 && line[0] == '.') || (at > 0 && line[at - 1] == ' ');
            const std::string word = line.substr(at + 3, line.find(' ', at + 3) - (at + 3));
            quoted += macro && word != "YES" && word != "NO";
        }
    }
    return quoted;
}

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
    std::size_t checked = 0;
    for (const Page& page : pages) {
        const std::optional<Rendered_page> shown = render(page);
        ASSERT_TRUE(shown.has_value()) << page.path << ": " << MAN_RENDERER << " cannot render it";
        std::size_t cases = 0;
        for (const Quotation& q : quotations) {
            if (&q.page != &page)
                continue;
            std::string alike;
            for (const std::string& line : shown->lines)
                if (line.substr(0, 12) == q.text.substr(0, 12))
                    alike += "\n  " + line;
            ASSERT_TRUE(shows(*shown, q))
                << page.path << " does not show, as rendered by " << MAN_RENDERER << ":\n  " << q.text
                << "\nits lines that begin alike:" << (alike.empty() ? "\n  (none)" : alike);
            const std::string printed = printed_line(q);
            if (q.shown == Shown::display)
                ASSERT_EQ(printed, q.text) << page.path << ": the program prints another line for this case";
            else if (q.shown == Shown::ending)
                ASSERT_TRUE(printed.ends_with(q.text))
                    << page.path << ": the program's line ends otherwise: " << printed;
            else
                ASSERT_EQ(printed.rfind("Runtime error 106: ", 0), 0u) << page.path << ": " << printed;
            ++cases;
            ++checked;
        }
        // A message a page gains must be added here with its case.
        EXPECT_EQ(cases, messages_quoted(page)) << page.path << ": its quoted messages and the cases for them";
    }
    EXPECT_EQ(checked, quotations.size());
}

// A shell word in single quotes.
std::string quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The command that runs a program under strace in the folder, standard
// error into errors_file and the exit status into status_file.
// LeakSanitizer cannot work in a traced process.
std::string traced(const Work_dir& dir, const std::string& strace_options, const char* program,
                   const std::string& errors_file, const std::string& status_file)
{
    return "cd " + quoted(dir.path().string()) +
           " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq " + strace_options + " " +
           quoted(program) + " < /dev/null > /dev/null 2> " + quoted(errors_file) + "; echo $? > " +
           quoted(status_file);
}

std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The pawns pages say that where pawns.out can be neither emptied nor
// removed after a failed write, "the line adds that it may hold part of an
// answer". No platform double reaches the pawns programs' C library calls,
// so strace makes them fail, where it can trace (as tests/every_call_failing.py
// does for every call): the write of the verdict fails for want of space,
// then every later open and every removal.
TEST(ManPages, PawnsPagesSayWhenTheAnswerMayHoldPart)
{
    if (std::string(MAN_RENDERER).empty())
        GTEST_SKIP() << "no manual page formatter here, or not Linux";
    if (std::system("strace -qq -o /dev/null true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing or cannot trace here";
    const std::string phrase = "it may hold part of an answer";
    const Work_dir files;
    const std::string trace = (files.path() / "trace").string(), errors = (files.path() / "errors").string(),
                      status = (files.path() / "status").string();
    std::size_t checked = 0;
    for (const Page& page : pages) {
        if (page.program == std::string(TASK_COUNT))
            continue;
        const std::optional<Rendered_page> shown = render(page);
        ASSERT_TRUE(shown.has_value()) << page.path << ": " << MAN_RENDERER << " cannot render it";
        ASSERT_NE(shown->flowing.find("the line adds that " + phrase), std::string::npos)
            << page.path << " does not say, as rendered: the line adds that " << phrase;

        // A clean run, traced: how many opens it makes, and which write is
        // the verdict's.
        Work_dir dir;
        dir.write(page.input, "3 3 1 3\n2\n2 1\n2 3\n3 1\n");
        ASSERT_EQ(
            std::system(
                traced(dir, "-y -o " + quoted(trace) + " -e trace=openat,write", page.program, errors, status).c_str()),
            0);
        ASSERT_EQ(file_text(status), "0\n") << page.path << ": the clean run under strace";
        std::size_t opens = 0, writes = 0, verdict_write = 0;
        std::istringstream lines(file_text(trace));
        for (std::string line; std::getline(lines, line);) {
            opens += line.rfind("openat(", 0) == 0;
            if (line.rfind("write(", 0) == 0 && ++writes && verdict_write == 0 &&
                line.find(std::string("/") + page.answer + ">") != std::string::npos)
                verdict_write = writes;
        }
        ASSERT_NE(verdict_write, 0u) << page.path << ": the clean trace shows no write to " << page.answer;

        std::filesystem::remove(dir.path() / page.answer);
        ASSERT_EQ(std::system(traced(dir,
                                     "-o /dev/null -e inject=write:error=ENOSPC:when=" + std::to_string(verdict_write) +
                                         " -e inject=openat:error=EACCES:when=" + std::to_string(opens + 1) +
                                         "+ -e inject=unlink:error=EACCES",
                                     page.program, errors, status)
                                  .c_str()),
                  0);
        EXPECT_EQ(file_text(status), "1\n") << page.path << ": the exit status";
        const std::string printed = last_line(file_text(errors));
        const std::string name = std::filesystem::path(page.path).stem().string();
        EXPECT_EQ(printed, name + ": cannot write " + page.answer + ": No space left on device; " + phrase)
            << page.path;
        ++checked;
    }
    EXPECT_EQ(checked, 3u);  // the three pawns pages
}

}  // namespace
