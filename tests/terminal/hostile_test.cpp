/*
** rectworld at a person's terminal against what a hostile user does: keys
** that once crashed it, tiny windows, looping settings, stops and continues.
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Ends the line being typed whatever state the keys left it in: Ctrl-G
// leaves a search or a half-typed key sequence, Ctrl-U empties the line.
const std::string LEAVE_AND_EXIT = "\x07\x07\x15"
                                   "exit\r";

// The program must end with status 0, nothing on standard error and the
// terminal's modes as it found them.
void Expect_clean_exit(Child &child) {
    Send(child, LEAVE_AND_EXIT);
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
}

struct Keys {
    const char *name;
    std::string typed;
};

void PrintTo(const Keys &keys, std::ostream *out) {
    *out << keys.name;
}

class KeysThatOnceCrashed : public testing::TestWithParam<Keys> {};

// Keys of an incremental search that call readline again from inside it.
TEST_P(KeysThatOnceCrashed, LeaveTheProgramAnswering) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1+3,3\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    Send(child, GetParam().typed);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(InASearch, KeysThatOnceCrashed,
                         testing::Values(Keys{"ctrl_x_a", "\x12\x18"
                                                          "a"},
                                         Keys{"ctrl_x_u", "\x12\x18u"},
                                         Keys{"ctrl_x_k", "\x12\x18k"},
                                         Keys{"ctrl_x_e", "\x12\x18"
                                                          "e"},
                                         Keys{"ctrl_x_enter", "\x12\x18\r"},
                                         Keys{"ctrl_x_ctrl_s", "\x12\x18\x13"}),
                         Row_name<Keys>);

struct Window {
    const char *name;
    unsigned short columns;
    unsigned short rows;
};

void PrintTo(const Window &window, std::ostream *out) {
    *out << window.name;
}

class TinyWindow : public testing::TestWithParam<Window> {};

// readline divides by its screen's size; a window of two columns and one
// row once made it fail with SIGFPE.
TEST_P(TinyWindow, IsEditedIn) {
    REQUIRE_EDITING();
    Child child = Start_person({}, 80, 24);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "abcdef");
    ASSERT_TRUE(Read_until(child, "abcdef", PATIENCE));
    Resize(child, GetParam().rows, GetParam().columns);
    Send(child, "g\x01x\rhelp\r");
    ASSERT_TRUE(Read_until_count(child, "-> help", 2, PATIENCE));
    Resize(child, 24, 80);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow,
                         testing::Values(Window{"two_columns_one_row", 2, 1},
                                         Window{"one_column_one_row", 1, 1},
                                         Window{"two_columns_two_rows", 2, 2},
                                         Window{"three_columns_one_row", 3, 1},
                                         Window{"nothing", 0, 0}),
                         Row_name<Window>);

// ---- The user's readline settings ----

struct Settings {
    const char *name;
    // Files to make in the work folder: name, then what it holds ("" and a
    // name ending in "/" make a folder, "|" a FIFO). INPUTRC names the first.
    std::vector<std::pair<std::string, std::string>> files;
};

void PrintTo(const Settings &settings, std::ostream *out) {
    *out << settings.name;
}

class HostileSettings : public testing::TestWithParam<Settings> {};

// The settings are read, what can be of them applies, and Enter still plays
// a line.
TEST_P(HostileSettings, NeitherHangNorCrashTheProgram) {
    REQUIRE_EDITING();
    Work_folder work;
    for (const auto &[name, text] : GetParam().files) {
        const std::string path = work.path + "/" + name;
        if (text == "|") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (name.ends_with("/")) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            std::string body = text;
            for (std::size_t at = body.find("@"); at != std::string::npos; at = body.find("@")) {
                body.replace(at, 1, work.path);
            }
            std::ofstream(path) << body;
        }
    }
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.environment.back() = "INPUTRC=" + work.path + "/" + GetParam().files[0].first;
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE)) << "no prompt";
    Send(child, "create 1,1+3,3\r");
    EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "Enter played no line";
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    Inputrc, HostileSettings,
    testing::Values(Settings{"includes_itself", {{"inputrc", "$include @/inputrc\n"}}},
                    Settings{"two_include_each_other",
                             {{"a", "$include @/b\n"}, {"b", "$INCLUDE  @/a \n"}}},
                    Settings{"is_a_fifo", {{"fifo", "|"}}},
                    Settings{"includes_a_fifo", {{"inputrc", "$include @/fifo\n"}, {"fifo", "|"}}},
                    Settings{"is_a_folder", {{"folder/", ""}}},
                    Settings{"a_macro_types_its_own_key", {{"inputrc", "\"\\C-m\": \"\\C-m\"\n"}}},
                    Settings{"two_macros_type_each_other",
                             {{"inputrc", "\"\\C-xa\": \"\\C-xb\"\n\"\\C-xb\": \"\\C-xa\"\n"}}}),
    Row_name<Settings>);

TEST(Settings, ApplyThroughIncludesAndBesideALoop) {
    REQUIRE_EDITING();
    Work_folder work;
    std::ofstream(work.path + "/a") << "$include " << work.path << "/b\n";
    std::ofstream(work.path + "/b") << "$include " << work.path << "/a\n"
                                    << "\"\\C-t\": \"create 1,1+3,3\"\n";
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.environment.back() = "INPUTRC=" + work.path + "/a";
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "\x14\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << "the macro did not apply";
    Expect_clean_exit(child);
}

// ---- Resizes, stops and continues ----

TEST(Window, AResizeRedrawsTheLineWithThePromptsLastLineOnly) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"}, 80, 24);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1");
    ASSERT_TRUE(Read_until(child, "1,1", PATIENCE));
    Resize(child, 24, 40);
    // Redrawn before any other key comes.
    EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not redrawn";
    Send(child, "+3,3\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 3, PATIENCE));
    EXPECT_NE(child.output.find("XXX"), std::string::npos);
    // The first prompt and the one after the creation, nothing more.
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 2u) << "the prompt's earlier lines again";
    Expect_clean_exit(child);
}

bool Wait_for_state(pid_t pid, char state) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == state) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

// A shell puts its own modes on the terminal while the program is stopped;
// on continuing, the program takes its own again and draws its line anew.
TEST(Stops, AContinueTakesTheTerminalBackAndRedrawsTheLine) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1");
    ASSERT_TRUE(Read_until(child, "1,1", PATIENCE));
    termios editing{};
    tcgetattr(child.terminal, &editing);
    EXPECT_EQ(editing.c_lflag & ICANON, 0u);
    kill(child.pid, SIGSTOP);
    ASSERT_TRUE(Wait_for_state(child.pid, 'T'));
    const termios shell = New_terminal_modes();
    tcsetattr(child.terminal, TCSANOW, &shell);
    kill(child.pid, SIGCONT);
    EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not redrawn";
    termios after{};
    tcgetattr(child.terminal, &after);
    EXPECT_TRUE(Same_modes(after, editing));
    // Left then the rest: in the shell's modes Left would be typed as ^[[D.
    Send(child, "+3,3\x1b[D\x1b[C\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 3, PATIENCE));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << child.output;
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 2u) << "the prompt's earlier lines again";
    Expect_clean_exit(child);
}

// Where no shell can continue it, a stop from the keyboard is dropped by
// the system: the program goes on, in its own modes.
TEST(Stops, CtrlZWithNoShellLeavesTheProgramEditing) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1");
    ASSERT_TRUE(Read_until(child, "1,1", PATIENCE));
    // The terminal throws away what was typed but not yet read when it
    // sends a signal, so the keys are read before Ctrl-Z comes.
    Send(child, "\x1a");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    Send(child, "+3,3\x1b[D\x1b[C\r");
    EXPECT_TRUE(Read_until_count(child, "X 1 X", 1, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

// Job control as a person's shell does it: Ctrl-Z, bg, then fg.
TEST(Stops, InTheBackgroundTheProgramLeavesTheShellsTerminalAlone) {
    REQUIRE_EDITING();
    Work_folder work;
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.program = "/bin/bash";
    const std::string w = work.path;
    // bash controls jobs on its standard error, so that goes to the terminal.
    options.arguments = {
        "--norc", "--noprofile", "-c",
        "exec 2>/dev/tty; set -m; stty -a >" + w + "/before; " + RECTWORLD_FIXED_CLOCK_PROGRAM +
            " 2>" + w + "/errors; echo stopped-once; stty -a >" + w +
            "/stopped; bg; sleep 0.5; stty -a >" + w + "/bg; echo read-now; read line; stty -a >" +
            w + "/read; echo fg-now; fg; stty -a >" + w + "/after"};
    Child shell = Launch(options);
    ASSERT_TRUE(Read_until(shell, PROMPT_LINE, PATIENCE));
    Send(shell, "create 1,1");
    ASSERT_TRUE(Read_until(shell, "1,1", PATIENCE));
    Send(shell, "\x1a");
    ASSERT_TRUE(Read_until_count(shell, "read-now", 1, PATIENCE)) << shell.output;
    const std::size_t backgrounded = shell.output.find("stopped-once");
    // Enter for the shell's read: the program in the background, woken by
    // it, stops on the terminal's input and takes nothing of it.
    Send(shell, "typed for the shell\r");
    ASSERT_TRUE(Read_until_count(shell, "fg-now", 1, PATIENCE)) << shell.output;
    // Nothing of the program's between its stop and the shell's fg.
    const std::size_t brought_back = shell.output.find("fg-now");
    EXPECT_EQ(shell.output.substr(backgrounded, brought_back - backgrounded).find(PROMPT_LINE),
              std::string::npos)
        << "drawn in the background";
    ASSERT_TRUE(Read_until_count(shell, PROMPT_LINE, 2, PATIENCE))
        << "not redrawn on fg: " << testing::PrintToString(shell.output);
    termios editing{};
    tcgetattr(shell.terminal, &editing);
    EXPECT_EQ(editing.c_lflag & ICANON, 0u) << "the program's modes do not hold after fg";
    Send(shell, "+3,3\rexit\r");
    Finish(shell);
    std::ifstream before_file(w + "/before");
    const std::string before((std::istreambuf_iterator<char>(before_file)),
                             std::istreambuf_iterator<char>());
    for (const char *name : {"stopped", "bg", "read", "after"}) {
        std::ifstream file(w + "/" + name);
        const std::string modes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(modes, before) << name;
    }
    EXPECT_NE(shell.output.find("X 1 X"), std::string::npos) << shell.output;
    std::ifstream errors(w + "/errors");
    EXPECT_EQ(
        std::string((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>()),
        "");
}

// ---- Ways out ----

TEST(WaysOut, CtrlCResetsTheAttributesAndEndsTheLine) {
    REQUIRE_EDITING();
    Child child = Start_person();
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1+3,3\rabc");
    ASSERT_TRUE(Read_until(child, "abc", PATIENCE));
    Send(child, "\x03");
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    // The terminal's own modes turn the line break into CR LF.
    EXPECT_TRUE(child.output.ends_with("abc\x1b[0m\r\r\n")) << testing::PrintToString(child.output);
    EXPECT_EQ(Finish(child).status, 128 + SIGINT);
}

// readline keeps the undo list of an edited history line apart from the line.
TEST(WaysOut, AnEditedHistoryLineLeaksNothing) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "abc\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    Send(child, "\x1b[Ax\x1b[B");
    Expect_clean_exit(child);
}

// ---- Pastes ----

TEST(Pastes, AStrayStartOfPasteSwallowsNothing) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "\x1b[200~create 1,1+3,3\r");
    EXPECT_TRUE(Read_until_count(child, "X 1 X", 1, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

TEST(Pastes, EachLineOfABracketedPasteIsACommand) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "\x1b[200~create 1,1+3,3\rdelete 1,1\r\x1b[201~");
    EXPECT_TRUE(Read_until_count(child, FULL_PROMPT, 3, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

// ---- What the terminal and a pipe read alike ----

// The answer a pipe gives to `line`: the text between the first prompt and
// the next, with a terminal's line ends.
std::string Pipe_answer(const std::string &line) {
    Launch_options options;
    options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    Child child = Launch(options);
    Send(child, line + "\nexit\n");
    Finish(child);
    const std::size_t start = PROMPT.size();
    std::string answer = child.output.substr(start, child.output.find(PROMPT, start) - start);
    for (std::size_t at = answer.find('\n'); at != std::string::npos;
         at = answer.find('\n', at + 2)) {
        answer.replace(at, 1, "\r\n");
    }
    return answer;
}

class SameAsAPipe : public testing::TestWithParam<Keys> {};

TEST_P(SameAsAPipe, TheTerminalRefusesTheLineAsAPipeDoes) {
    REQUIRE_EDITING();
    const std::string answer = Pipe_answer(GetParam().typed);
    ASSERT_NE(answer.find("nvalid"), std::string::npos) << answer;
    Child child = Start_person({"NO_COLOR=1", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, GetParam().typed + "\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    EXPECT_NE(child.output.find(answer), std::string::npos) << testing::PrintToString(child.output);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(BytesReadlineWouldDrop, SameAsAPipe,
                         testing::Values(Keys{"a_utf8_start_without_its_end", "creat\xc3"
                                                                              "e 1,1+3,3"},
                                         Keys{"a_lone_continuation_byte", "\xa9"
                                                                          "create 1,1+3,3"},
                                         Keys{"a_byte_of_no_utf8", "create\xff 1,1+3,3"},
                                         Keys{"an_overlong_form", "create \xc0\xb1,1+3,3"},
                                         Keys{"a_colour_in_a_paste", "create \x1b[31m1,1+3,3"}),
                         Row_name<Keys>);

// ---- Colour ----

struct Terminal_kind {
    const char *name;
    std::vector<std::string> environment;
    bool colours;
};

void PrintTo(const Terminal_kind &kind, std::ostream *out) {
    *out << kind.name;
}

class ColourTerminals : public testing::TestWithParam<Terminal_kind> {};

TEST_P(ColourTerminals, ComeOnlyWhereTheTerminalHasThem) {
    REQUIRE_EDITING();
    Launch_options options = Person_options(GetParam().environment);
    // The variables of the case come last, to win over the person's TERM.
    std::rotate(options.environment.begin(),
                options.environment.begin() +
                    static_cast<std::ptrdiff_t>(GetParam().environment.size()),
                options.environment.end());
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 1,1+3,3\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    EXPECT_EQ(child.output.find("\x1b[0;") != std::string::npos, GetParam().colours);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    ByTerm, ColourTerminals,
    testing::Values(Terminal_kind{"xterm", {"TERM=xterm"}, true},
                    Terminal_kind{"xterm_256color", {"TERM=xterm-256color"}, true},
                    Terminal_kind{"linux", {"TERM=linux"}, true},
                    Terminal_kind{"xterm_mono", {"TERM=xterm-mono"}, false},
                    Terminal_kind{"vt100", {"TERM=vt100"}, false},
                    Terminal_kind{"no_color_wins", {"TERM=xterm-256color", "NO_COLOR=1"}, false}),
    Row_name<Terminal_kind>);

} // namespace
