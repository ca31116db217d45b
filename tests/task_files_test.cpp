// The file contract of the three pawns programs (task_files.*), run as a
// user runs them.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "work_dir.h"

namespace {

// Runs each pawns program on a prepared pawns.in and checks its exit status, the text it leaves in
// pawns.out and what it prints. Tests whose case lies in the input's content go through
// run_on_input. Those that need an unusual file, such as a folder in its place, set up a Work_dir
// first and run the program there. The three programs may rightly disagree on one board, so the
// tables hold a verdict for each.
struct Program {
    const char* name;
    const char* path;
    bool as_line;  // the verdict ends with a newline
};

const Program pawn_reach{"pawn_reach", PAWN_REACH, true};
const Program pawn_sim{"pawn_sim", PAWN_SIM, false};
const Program pawn_quick{"pawn_quick", PAWN_QUICK, true};

// Builds the exact text expected in pawns.out, so a missing or an extra line end fails the
// comparison just as a wrong word does.
std::string answer(const Program& program, bool yes)
{
    std::string word = yes ? "YES" : "NO";
    return program.as_line ? text_line(word) : word;
}

// One input and the verdict each program must give for it.
struct Verdicts {
    // Used only to label failures; it never reaches a program.
    const char* what;
    std::string input;
    // True stands for YES. The three are independent: the first board case expects YES, NO, YES.
    bool reach, sim, quick;
};

// Uses EXPECT rather than ASSERT, so one program's wrong verdict does not hide the results of the
// others.
void expect_verdicts(const Verdicts& c)
{
    // Only the first element names std::pair: the list's type is deduced from it, and the braced
    // elements after it convert to that type.
    for (auto [program, yes] : {std::pair{pawn_reach, c.reach}, {pawn_sim, c.sim}, {pawn_quick, c.quick}}) {
        const Answered_run run = run_on_input(program.path, "pawns.in", c.input, "pawns.out");
        // NO also exits with 0; the verdict is told by the answer file, not by the status.
        EXPECT_EQ(run.status, 0) << c.what << ", " << program.name << ": " << run.errors;
        EXPECT_EQ(run.answer, answer(program, yes)) << c.what << ", " << program.name;
        // Joined so that one check demands silence on both streams. ReadingRules comes through
        // here too, so malformed values must pass without a complaint.
        EXPECT_EQ(run.console + run.errors, "") << c.what << ", " << program.name;
    }
}

TEST(TaskFiles, BoardEdgeCases)
{
    // An input holds rows, columns, pawns and enemies, then each pawn's column, then a row and
    // column for each enemy. In the first case the pawn in column 2 can take at 2 3 and step to
    // row 3, but if it takes at 2 1 the enemy at 3 1 blocks it: hence YES for pawn_reach and NO
    // for pawn_sim. In both tables pawn_quick's verdict is NO exactly where the board has one
    // column and at least one pawn.
    const std::vector<Verdicts> cases = {
        {"3x3 board, one pawn, both diagonals and a far corner taken", "3 3 1 3\n2\n2 1\n2 3\n3 1\n", true, false,
         true},
        {"a single row: the pawns already stand on the last row", "1 3 1 0\n2\n", true, true, true},
        {"no pawns", "3 3 0 0\n", false, false, true},
        {"no pawns on a single row", "1 1 0 0\n", false, false, true},
        {"an enemy straight ahead and none diagonally", "3 3 1 1\n2\n2 2\n", false, false, true},
        {"an enemy straight ahead and one diagonally", "3 3 1 2\n2\n2 2\n2 3\n", true, true, true},
        {"a single column with one pawn", "4 1 1 0\n1\n", true, true, false},
        {"a single column with no pawn", "4 1 0 0\n", false, false, true},
        {"column 1 never takes to the left", "3 3 1 1\n1\n2 1\n", false, false, true},
        {"column m never takes to the right", "3 3 1 1\n3\n2 3\n", false, false, true},
        {"after a take, an enemy straight behind blocks", "3 3 1 3\n1\n2 1\n2 2\n3 2\n", false, false, true},
        {"after a take, a diagonal enemy behind it opens a way", "3 3 1 4\n1\n2 1\n2 2\n3 2\n3 3\n", true, true, true},
        {"an enemy on row 1 changes nothing", "2 2 1 2\n1\n1 1\n1 2\n", true, true, true},
        {"a pawn on the start cell of an enemy still moves", "2 1 2 1\n1 1\n1 1\n", true, true, false},
        {"a take goes before a step, and the enemy taken is gone for the next pawn", "3 3 2 3\n1 3\n2 2\n2 3\n3 2\n",
         true, false, true},
        {"stacked pawns queue behind a stuck one", "4 1 2 1\n1 1\n4 1\n", false, false, false},
    };
    for (const Verdicts& c : cases)
        expect_verdicts(c);
}

TEST(TaskFiles, ReadingRules)
{
    // Many rows spell the same blocked board, 3 3 1 1 2 2 2, in different ways. Others are built
    // so that a misreading flips a verdict: in "3 1 1 1 1 2-1" the enemy's column is -1, off the
    // board, so the way is free, while a column of 1 would block it. In the truncated pair,
    // pawn_sim keeps column 1 and is blocked at 2 1, while pawn_reach gets column 0 and passes.
    const std::vector<Verdicts> cases = {
        {"all on one line", "3 3 1 1 2 2 2", false, false, true},
        {"one value per line", "3\n3\n1\n1\n2\n2\n2\n", false, false, true},
        {"CRLF line ends and tabs", "3\t3\r\n1\t1\r\n2\r\n2\t2\r\n", false, false, true},
        {"white space of every kind", "\v3\f3 \t1\r1\n2\n2  2\n\n", false, false, true},
        {"extra values after the last pair", "3 3 1 1\n2\n2 2\n3 3 1 2 2 2 5 5 x y\n", false, false, true},
        {"a value ends at the first byte that is not a digit", "3 1 1 1 1 2-1", true, true, false},
        {"a non-numeric value and all after it read as 0", "3 3 1 1 2 2abc 2", true, true, true},
        {"a truncated file: the missing pawn has column 0", "3 3 2 0 1", true, true, true},
        {"a truncated pair keeps the last column read in the shared game", "3 1 1 2\n1\n1 1\n2", true, false, false},
        {"a column that is not a number keeps the last column read in the shared game", "3 3 1 2\n2\n2 1\n3 x", true,
         false, true},
        {"a non-numeric header", "three 3 1 0 1", false, false, true},
        {"a leading plus sign", "+3 +1 +1 +0 +1", true, true, false},
        {"a negative count reads nothing", "3 3 -1 -5 1 2 2", false, false, true},
        {"an empty file", "", false, false, true},
        {"only white space", " \r\n\t ", false, false, true},
        {"a sign alone", "3 3 1 0 - 2", false, false, true},
        {"a column beyond 32 bits is off the board", "2 1 1 0 99999999999", false, false, false},
        {"pieces off the board are left out", "3 3 4 3\n0 4 -7 2\n2 4\n0 2\n3 2\n", false, false, true},
    };
    for (const Verdicts& c : cases)
        expect_verdicts(c);
}

// An input that cannot be read reads as empty: the verdict is for an empty
// board, and one line on standard error says why.
void expect_unreadable_input(const char* what, const std::function<void(Work_dir&)>& make, const std::string& reason)
{
    // The same verdicts as for "an empty file" in ReadingRules.
    for (auto [program, yes] : {std::pair{pawn_reach, false}, {pawn_sim, false}, {pawn_quick, true}}) {
        // Made anew for each program, so none finds the pawns.out of the one before.
        Work_dir dir;
        make(dir);
        const Run_result run = dir.run(program.path);
        EXPECT_EQ(run.status, 0) << what << ", " << program.name;
        EXPECT_EQ(dir.read("pawns.out"), answer(program, yes)) << what << ", " << program.name;
        // Compares the whole of standard error, so a second line would fail as well.
        EXPECT_EQ(run.errors, text_line(std::string(program.name) + ": cannot read pawns.in: " + reason +
                                        "; answering for an empty board"))
            << what;
    }
}

TEST(TaskFiles, InputThatCannotBeRead)
{
    const auto leave_it_missing = [](Work_dir&) {};
    expect_unreadable_input("missing", leave_it_missing, std::strerror(ENOENT));
    // The error for opening or reading a folder differs between systems, so its code comes from
    // platform.
    expect_unreadable_input(
        "a folder", [](Work_dir& dir) { std::filesystem::create_directory(dir.path() / "pawns.in"); },
        std::strerror(platform.cannot_read_folder));
}

TEST(TaskFiles, InputWithoutPermission)
{
    const auto make = [](Work_dir& dir) {
        // Read properly, this board gives YES, YES, NO, the opposite of the empty board's verdict
        // for every program, so a program that did read it cannot pass by chance.
        dir.write("pawns.in", "3 1 1 0 1");
        std::filesystem::permissions(dir.path() / "pawns.in", std::filesystem::perms::none);
    };
    // Tries the setup once before any program runs: where the file still opens, the expected error
    // would never come.
    Work_dir probe;
    make(probe);
    if (std::ifstream(probe.path() / "pawns.in").is_open())
        GTEST_SKIP() << "a file without permissions is still readable here (run as root?)";
    expect_unreadable_input("no permission", make, std::strerror(EACCES));
}

TEST(TaskFiles, RefusesWhatItCannotHold)
{
    struct Refusal {
        Program program;
        std::string input;
        std::string message;
    };
    // Most rows go one past a limit. The row with 99999999999 shows that a number too large for 32
    // bits is reported as 2147483647, not wrapped to a small one that might be accepted. The enemy
    // count has no row for pawn_sim, which the next test runs with 5000.
    const std::vector<Refusal> cases = {
        {pawn_reach, "501 3 1 0 1", "pawn_reach: n = 501 is above the limit 500"},
        {pawn_reach, "3 501 1 0 1", "pawn_reach: m = 501 is above the limit 500"},
        {pawn_reach, "3 3 2001 0 1", "pawn_reach: k = 2001 is above the limit 2000"},
        {pawn_reach, "3 3 1 2001 1", "pawn_reach: q = 2001 is above the limit 2000"},
        {pawn_reach, "99999999999 3 1 0 1", "pawn_reach: n = 2147483647 is above the limit 500"},
        {pawn_sim, "199 3 1 0 1", "pawn_sim: n = 199 is above the limit 198"},
        {pawn_sim, "3 199 1 0 1", "pawn_sim: m = 199 is above the limit 198"},
        {pawn_sim, "3 3 1001 0 1", "pawn_sim: k = 1001 is above the limit 1000"},
    };
    for (const Refusal& c : cases) {
        const Answered_run run = run_on_input(c.program.path, "pawns.in", c.input, "pawns.out");
        // Status 1 tells a refusal from a NO, which exits with 0.
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_EQ(run.errors, text_line(c.message));
        EXPECT_EQ(run.answer, "") << c.input;
    }
}

TEST(TaskFiles, SharedGameTakesAnyNumberOfEnemies)
{
    // Every enemy stands on the same cell, straight ahead of the pawn in column 2, so the verdict
    // is that of a single enemy there: NO.
    std::string input = "3 3 1 5000\n2\n";
    for (int i = 0; i < 5000; ++i)
        input += "2 2\n";
    const Answered_run run = run_on_input(PAWN_SIM, "pawns.in", input, "pawns.out");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.answer, "NO");
}

// A value beyond 32 bits fails the stream, so the values after it stay 0.
TEST(TaskFiles, HeaderShortcutStopsAtANumberBeyond32Bits)
{
    // In the first input the columns and pawns stay 0, which gives YES. In the second the pawn
    // count itself overflows; NO shows that it is not taken as 0, since one column without pawns
    // gives YES.
    for (auto [input, verdict] : {std::pair{"99999999999 1 1", "YES"}, {"1 1 99999999999", "NO"}}) {
        const Answered_run run = run_on_input(PAWN_QUICK, "pawns.in", input, "pawns.out");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.answer, text_line(verdict)) << input;
    }
}

TEST(TaskFiles, AnswerThatCannotBeWritten)
{
    for (const Program& program : {pawn_reach, pawn_sim, pawn_quick}) {
        Work_dir folder;
        folder.write("pawns.in", "3 3 1 0 1");
        // A folder under the answer's name makes it impossible to open pawns.out for writing,
        // whatever the user's rights.
        std::filesystem::create_directory(folder.path() / "pawns.out");
        const Run_result run = folder.run(program.path);
        EXPECT_EQ(run.status, 1) << program.name;
        EXPECT_EQ(run.errors, text_line(std::string(program.name) +
                                        ": cannot write pawns.out: " + std::strerror(platform.cannot_create)));
    }
}

// The verdict's write fails for want of space; the program then opens the
// answer file anew, which empties it, and so must leave it where it was:
// here the link to the device, which a removal would take away.
TEST(TaskFiles, AnswerOnAFullDevice)
{
    if (!full_device_available())
        GTEST_SKIP() << "no always-full device here";
    for (const Program& program : {pawn_reach, pawn_sim, pawn_quick}) {
        Work_dir full("pawns.out");
        full.write("pawns.in", "3 3 1 0 1");
        const Run_result run = full.run(program.path);
        EXPECT_EQ(run.status, 1) << program.name;
        // A full device lets the file be opened and fails only when the bytes are written out, so
        // this message appears only if the program checks the outcome of its write.
        EXPECT_EQ(run.errors,
                  text_line(std::string(program.name) + ": cannot write pawns.out: " + std::strerror(ENOSPC)));
        // Looked at by opening it, as Wine shows no link's own status.
        EXPECT_TRUE(std::ifstream(full.path() / "pawns.out").is_open())
            << program.name << " removed pawns.out rather than opening it anew";
    }
}

}  // namespace
