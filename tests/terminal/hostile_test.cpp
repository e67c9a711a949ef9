/*
** rectworld at a person's terminal against what a hostile user does: keys
** that once crashed it, tiny windows, looping settings, stops and continues.
** These pty tests own what the bytes show; tmux_test.sh, what only a real
** screen shows (redraws, the screen after a resize or fg, UTF-8 erasing).
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace {

class KeysThatOnceCrashed : public testing::TestWithParam<Keys> {};

// Keys of an incremental search that call readline again from inside it.
TEST_P(KeysThatOnceCrashed, LeaveTheProgramAnswering) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    ASSERT_TRUE(Play(child, "create 1,1+3,3\r"));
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
    Child child;
    ASSERT_TRUE(Start_at_prompt(child, {}, 80, 24));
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

// Makes the row's files in the folder `folder`, an @ in a text standing for it.
void Make_files(const std::string &folder,
                const std::vector<std::pair<std::string, std::string>> &files) {
    for (const auto &[name, text] : files) {
        const std::string path = folder + "/" + name;
        if (text == "|") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (name.ends_with("/")) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            std::string body = text;
            for (std::size_t at = body.find("@"); at != std::string::npos; at = body.find("@")) {
                body.replace(at, 1, folder);
            }
            std::ofstream(path) << body;
        }
    }
}

class HostileSettings : public testing::TestWithParam<Settings> {};

// The settings are read, what can be of them applies, and Enter still plays
// a line.
TEST_P(HostileSettings, NeitherHangNorCrashTheProgram) {
    REQUIRE_EDITING();
    Work_folder work;
    Make_files(work.path, GetParam().files);
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.environment.back() = "INPUTRC=" + work.path + "/" + GetParam().files[0].first;
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE)) << "no prompt";
    EXPECT_TRUE(Play(child, "create 1,1+3,3\r")) << "Enter played no line";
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

// Settings that reach the program through includes, a key bound to type a
// creation: beside a loop of includes, and named from the home folder.
class SettingsApply : public testing::TestWithParam<Settings> {};

TEST_P(SettingsApply, ThroughTheirIncludes) {
    REQUIRE_EDITING();
    Work_folder work;
    Make_files(work.path, GetParam().files);
    Launch_options options = Person_options({"NO_COLOR=1", "HOME=" + work.path});
    options.environment.back() = "INPUTRC=" + work.path + "/" + GetParam().files[0].first;
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    ASSERT_TRUE(Play(child, "\x14\r"));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << "the binding did not apply";
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    Inputrc, SettingsApply,
    testing::Values(Settings{"beside_a_loop",
                             {{"a", "$include @/b\n"},
                              {"b", "$include @/a\n\"\\C-t\": \"create 1,1+3,3\"\n"}}},
                    Settings{"from_the_home_folder",
                             {{"inputrc", "$include ~/inc.rc\n"},
                              {"inc.rc", "\"\\C-t\": \"create 1,1+3,3\"\n"}}}),
    Row_name<Settings>);

// ---- Resizes, stops and continues ----

TEST(Window, AResizeRedrawsTheLineWithThePromptsLastLineOnly) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_with_half_a_line(child, 80, 24));
    Resize(child, 24, 40);
    // Redrawn before any other key comes.
    EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not redrawn";
    ASSERT_TRUE(Play(child, "+3,3\r"));
    EXPECT_NE(child.output.find("XXX"), std::string::npos);
    // The first prompt and the one after the creation, nothing more.
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 2u) << "the prompt's earlier lines again";
    Expect_clean_exit(child);
}

// The line is laid out for the window's width as the terminal has it: 80
// columns where the window has no size (`stty cols 0`), and after a resize
// the new width, the prompt laid out anew. Left back over the typed line
// then writes one backspace a column, as the terminal's own screen has it;
// laid out for another width, readline moves up and across lines that the
// terminal never wrapped.
struct Layout {
    const char *name;
    unsigned short columns; // at the start
    unsigned short rows;
    unsigned short resized_to; // the columns after a resize, 0 for none
};

void PrintTo(const Layout &layout, std::ostream *out) {
    *out << layout.name;
}

class LineLayout : public testing::TestWithParam<Layout> {};

TEST_P(LineLayout, LeftGoesBackAsTheWindowWraps) {
    REQUIRE_EDITING();
    const Layout &layout = GetParam();
    Child child;
    ASSERT_TRUE(Start_with_half_a_line(child, layout.columns, layout.rows));
    if (layout.resized_to != 0) {
        Resize(child, 24, layout.resized_to);
        ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not redrawn";
        // The prompt's last line and the line, in one piece for the terminal to wrap.
        EXPECT_TRUE(child.output.ends_with(PROMPT_LINE + "create 1,1"))
            << testing::PrintToString(child.output);
    }
    const std::size_t before = child.output.size();
    std::string lefts;
    for (int i = 0; i < 10; ++i) {
        lefts += "\x1b[D";
    }
    Send(child, lefts);
    while (Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(300)) ==
           Read::SOME) {
    }
    EXPECT_EQ(child.output.substr(before), std::string(10, '\b'));
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LineLayout,
                         testing::Values(Layout{"a_window_of_no_size_is_80_columns", 0, 0, 0},
                                         Layout{"a_resize_to_40_columns_lays_the_prompt_anew", 200,
                                                50, 40}),
                         Row_name<Layout>);

// A stop and the program going on: where a shell puts its own modes on the
// terminal while the program is stopped, and where no shell can continue a
// stop from the keyboard, which the system then drops. Either way the
// program edits in its own modes again and draws its line anew, once.
struct Stop_and_go {
    const char *name;
    void (*stop)(Child &child);
};

void PrintTo(const Stop_and_go &row, std::ostream *out) {
    *out << row.name;
}

class Stopped : public testing::TestWithParam<Stop_and_go> {};

TEST_P(Stopped, GoesOnInItsOwnModesAndDrawsTheLineAgain) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_with_half_a_line(child));
    termios editing{};
    tcgetattr(child.terminal, &editing);
    EXPECT_EQ(editing.c_lflag & ICANON, 0u);
    GetParam().stop(child);
    EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not redrawn";
    termios after{};
    tcgetattr(child.terminal, &after);
    EXPECT_TRUE(Same_modes(after, editing));
    // Left then the rest: in the shell's modes Left would be typed as ^[[D.
    ASSERT_TRUE(Play(child, "+3,3\x1b[D\x1b[C\r"));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << child.output;
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 2u) << "the prompt's earlier lines again";
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, Stopped,
    testing::Values(Stop_and_go{"a_continue_after_a_shells_modes",
                                [](Child &child) {
                                    kill(child.pid, SIGSTOP);
                                    ASSERT_TRUE(Wait_for_state(child.pid, 'T'));
                                    const termios shell = New_terminal_modes();
                                    tcsetattr(child.terminal, TCSANOW, &shell);
                                    kill(child.pid, SIGCONT);
                                }},
                    // The terminal throws away what was typed but not yet
                    // read when it sends a signal, so Ctrl-Z comes alone.
                    Stop_and_go{"ctrl_z_with_no_shell", [](Child &child) { Send(child, "\x1a"); }}),
    Row_name<Stop_and_go>);

// ---- A stop with no shell to act on it ----
// Where no shell stops the program (it leads its own session, as under
// `xterm -e` or here), Ctrl-Z gives the terminal its own modes for a moment
// and takes it again. A tracer freezes the program in that moment, once the
// stop's handler is set again, and types Ctrl-Z, which sends the terminal's
// own stop, then Ctrl-S, which holds the program's output. That stop must
// wait until the terminal is taken again, which lets the output go; acted
// on at once, it would write to the held output and wait for ever.

// Whether a write to the terminal at `terminal` (non-blocking) is held:
// sends a NUL, which shows nothing, until one is, for up to PATIENCE.
bool Output_held(int terminal) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        if (write(terminal, "", 1) < 0 && errno == EAGAIN) {
            return true;
        }
        usleep(1000);
    }
    return false;
}

// Whether `signal_number` waits for process `pid`, as /proc tells it, within
// PATIENCE.
bool Signal_waiting(pid_t pid, int signal_number) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("ShdPnd:") &&
                ((std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1)) & 1) != 0) {
                return true;
            }
        }
        usleep(1000);
    }
    return false;
}

TEST(Stops, CtrlSAndCtrlZTypedWhileAStopGivesTheTerminalBackHangNothing) {
    REQUIRE_EDITING();
    for (const bool screen : {false, true}) {
        SCOPED_TRACE(screen ? "on the screen" : "at the lines");
        Launch_options options = screen ? Screen_options() : Person_options({"NO_COLOR=1"});
        Child child = Launch(options);
        ASSERT_TRUE(Read_until(child, screen ? Line_start(24) + "> " : PROMPT_LINE, PATIENCE));
        const int terminal = open(ptsname(child.terminal), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(terminal, 0);
        Tracee tracee{child.pid, 0};
        if (!Start_tracing(tracee)) {
            close(terminal);
            Finish(child);
            GTEST_SKIP() << "no tracing here: " << std::strerror(errno);
        }
        Send(child, "\x1a");
        bool held = false;
        bool stopped_again = false;
        bool handler_set = false;
        for (int calls = 0; calls < 100000 && !held; ++calls) {
            const __ptrace_syscall_info info = Next_call(tracee);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                // A handler set for Ctrl-Z's stop (not its default, 0).
                handler_set = info.entry.nr == SYS_rt_sigaction && info.entry.args[0] == SIGTSTP &&
                              info.entry.args[1] != 0 &&
                              ptrace(PTRACE_PEEKDATA, child.pid, info.entry.args[1], nullptr) != 0;
                continue;
            }
            if (info.op != PTRACE_SYSCALL_INFO_EXIT) {
                break;
            }
            termios modes{};
            tcgetattr(terminal, &modes);
            if (handler_set && (modes.c_lflag & ICANON) != 0) {
                // Ctrl-Z first: the terminal lets its output go as it stops.
                Send(child, "\x1a\x13");
                stopped_again = Signal_waiting(child.pid, SIGTSTP);
                held = Output_held(terminal);
            }
        }
        Stop_tracing(tracee);
        close(terminal);
        EXPECT_TRUE(held) << "Ctrl-S held no output";
        EXPECT_TRUE(stopped_again) << "the terminal sent no stop";
        // It goes on: the creation is made, and the run ends as an exit ends it.
        if (screen) {
            Send(child, "create 1,1+3,3\r");
        } else {
            EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE)) << "not drawn again";
            EXPECT_TRUE(Play(child, "create 1,1+3,3\r")) << testing::PrintToString(child.output);
            EXPECT_NE(child.output.find("X 1 X"), std::string::npos)
                << testing::PrintToString(child.output);
        }
        Expect_clean_exit(child);
    }
}

// Ctrl-Z, then fg at once: the line is drawn again, once.
TEST(Stops, FgRedrawsTheLineOnce) {
    REQUIRE_EDITING();
    Work_folder work;
    Child shell = Start_under_job_control(work.path, "echo stopped-once; fg");
    // Drawn again on fg.
    ASSERT_TRUE(
        Converse(shell, {{"", PROMPT_LINE}, {"create 1,1", "1,1"}, {"\x1a", PROMPT_LINE, 2}}));
    Send(shell, "+3,3\rexit\r");
    Finish(shell);
    const std::string after_stop = shell.output.substr(shell.output.find("stopped-once"));
    // Drawn again on fg, then after the creation.
    EXPECT_EQ(Occurrences(after_stop, PROMPT_LINE), 2u) << testing::PrintToString(after_stop);
    EXPECT_NE(after_stop.find("X 1 X"), std::string::npos);
    EXPECT_EQ(Read_file(work.path + "/errors"), "");
}

// Job control as a person's shell does it: Ctrl-Z, bg, then fg.
TEST(Stops, InTheBackgroundTheProgramLeavesTheShellsTerminalAlone) {
    REQUIRE_EDITING();
    Work_folder work;
    const std::string w = work.path;
    Child shell = Start_under_job_control(
        w, "echo stopped-once; stty -a >" + w + "/stopped; bg; sleep 0.5; stty -a >" + w +
               "/bg; echo read-now; read line; stty -a >" + w +
               "/read; echo fg-now; fg; stty -a >" + w + "/after");
    ASSERT_TRUE(
        Converse(shell, {{"", PROMPT_LINE}, {"create 1,1", "1,1"}, {"\x1a", "read-now", 1}}));
    const std::size_t backgrounded = shell.output.find("stopped-once");
    // In the background it stops as soon as it would read (on the
    // terminal's input), rather than running.
    const pid_t program = std::atoi(Children_of(shell.pid).c_str());
    ASSERT_GT(program, 0);
    EXPECT_TRUE(Wait_for_state(program, 'T')) << "not stopped in the background";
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
    // Drawn again once on fg, then once after the creation.
    EXPECT_EQ(Occurrences(shell.output.substr(brought_back), PROMPT_LINE), 2u)
        << testing::PrintToString(shell.output.substr(brought_back, 400));
    const std::string before = Read_file(w + "/before");
    for (const char *name : {"stopped", "bg", "read", "after"}) {
        EXPECT_EQ(Read_file(w + "/" + name), before) << name;
    }
    EXPECT_NE(shell.output.find("X 1 X"), std::string::npos) << shell.output;
    EXPECT_EQ(Read_file(w + "/errors"), "");
}

// `count` help commands, in one burst.
std::string Repeated_help(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += "help\r";
    }
    return keys;
}

// Started in a process group of its own inside a PID namespace, where the
// terminal's foreground group lies outside and reads as 0: the program is
// not in front, so it writes nothing, leaves the terminal's modes alone,
// and stops as soon as it would read.
TEST(Stops, NotInFrontInAPidNamespaceTheProgramLeavesTheTerminalAlone) {
    REQUIRE_EDITING();
    if (std::system("unshare --pid --fork true >/dev/null 2>&1") != 0 ||
        std::system("perl -e 1 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no PID namespace or no perl here";
    }
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.program = "/usr/bin/unshare";
    options.arguments = {"--pid", "--fork", "sh", "-c",
                         std::string("perl -e 'setpgrp(0, 0); exec @ARGV' ") +
                             RECTWORLD_FIXED_CLOCK_PROGRAM + "; true"};
    Child child = Launch(options);
    termios before{};
    tcgetattr(child.terminal, &before);
    // The namespace's first process (sh), then the program under it.
    pid_t program = 0;
    for (int tries = 0; tries < 100 && program == 0; ++tries) {
        const pid_t first = std::atoi(Children_of(child.pid).c_str());
        program = first > 0 ? std::atoi(Children_of(first).c_str()) : 0;
        usleep(20000);
    }
    ASSERT_GT(program, 0);
    EXPECT_TRUE(Wait_for_state(program, 'T')) << "not stopped at its first read";
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    EXPECT_EQ(child.output, "") << "written while not in front";
    termios during{};
    tcgetattr(child.terminal, &during);
    EXPECT_TRUE(Same_modes(during, before)) << "the modes changed while not in front";
    kill(program, SIGKILL);
    Finish(child);
}

// A terminal whose output is non-blocking and full when a key comes (its
// reader slow): the write that fails ends the run with status 1, said on
// standard error, rather than the key's echo lost and the run going on. At
// the lines that scroll and on the screen.
TEST(Events, ANonBlockingTerminalFullAtAKeyEndsTheRunWithAWriteError) {
    REQUIRE_EDITING();
    if (std::system("perl -e 1 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no perl here";
    }
    for (const bool screen : {false, true}) {
        Launch_options options = Person_options({"NO_COLOR=1"}, 80, 24);
        options.program = "/usr/bin/perl";
        options.arguments = {"-e",
                             "use Fcntl; fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | "
                             "O_NONBLOCK); exec @ARGV",
                             RECTWORLD_FIXED_CLOCK_PROGRAM};
        if (!screen) {
            options.arguments.emplace_back("--lines");
        }
        Child child = Launch(options);
        ASSERT_TRUE(Read_until(child, screen ? Line_start(24) + "> " : PROMPT_LINE, PATIENCE));
        // Help, again and again, more than the terminal holds unread.
        Send(child, Repeated_help(200));
        usleep(1000000);
        Send(child, "create 1,1+3,3");
        usleep(300000);
        Send(child, "\rexit\r");
        const Ending ending = Finish(child);
        EXPECT_EQ(ending.status, 1) << (screen ? "on the screen" : "at the lines");
        // The error names the real cause: the write that could not wait.
        EXPECT_EQ(ending.errors,
                  "rectworld: write error: " + std::string(std::strerror(EAGAIN)) + "\n")
            << (screen ? "on the screen" : "at the lines");
    }
}

// ---- Ways out ----

// Ctrl-C at an empty prompt, twice, ends the program as a plain interrupt does.
TEST(WaysOut, CtrlCResetsTheAttributesAndEndsTheLine) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child, {}));
    ASSERT_TRUE(Play(child, "create 1,1+3,3\r"));
    ASSERT_TRUE(Converse(child, {{"\x03", LEAVING_HINT, 1}, {"", PROMPT_LINE, 3}}));
    Send(child, "\x03");
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    // The terminal's own modes turn the line break into CR LF.
    EXPECT_TRUE(child.output.ends_with(PROMPT_LINE + "\x1b[0m\r\r\n"))
        << testing::PrintToString(child.output);
    EXPECT_EQ(Finish(child).status, 128 + SIGINT);
}

// The first line of the refusal of a line that is no command, as a
// terminal shows it.
const std::string INVALID_INPUT_LINE = INVALID_INPUT.substr(1, INVALID_INPUT.find('\n', 1) - 1);

// A way out of a run at the terminal: the keys typed at the prompt, in an
// environment of the row's own (after TERM=xterm, so it may change TERM).
struct Way_out {
    const char *name;
    std::vector<std::string> environment;
    std::string keys;
    int status;
    std::string shown; // what the run must have printed on its way out
    bool needs_editing;
};

void PrintTo(const Way_out &way, std::ostream *out) {
    *out << way.name;
}

class Endings : public testing::TestWithParam<Way_out> {};

// Every way out leaves the terminal's modes as they were found, nothing on
// standard error, and no ^D echoed where the shell goes on.
TEST_P(Endings, GiveTheTerminalBackAsItWas) {
    if (GetParam().needs_editing) {
        REQUIRE_EDITING();
    }
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.environment.insert(options.environment.end(), GetParam().environment.begin(),
                               GetParam().environment.end());
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, GetParam().keys);
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, GetParam().status);
    EXPECT_EQ(ending.errors, "");
    EXPECT_NE(child.output.find(GetParam().shown), std::string::npos)
        << testing::PrintToString(child.output);
    EXPECT_EQ(child.output.find("^D"), std::string::npos) << testing::PrintToString(child.output);
}

// Read plainly, the terminal keeps a half line and the end of input apart,
// however soon they come; a TERM nobody knows is read plainly too, so an
// arrow key reaches the program as bytes.
INSTANTIATE_TEST_SUITE_P(
    AtThePrompt, Endings,
    testing::Values(
        Way_out{"ctrl_d_on_an_empty_line", {}, "\x04", 0, PROMPT_LINE + "\r\n", true},
        Way_out{"exit_after_a_refusal", {}, "bogus\rexit\r", 0, INVALID_INPUT_LINE, true},
        Way_out{"read_plainly_a_half_line_then_the_end",
                {"TERM=dumb"},
                "hel\x04\x04",
                0,
                INVALID_INPUT_LINE,
                false},
        Way_out{"read_plainly_ctrl_c", {"TERM=dumb"}, "create 1,1\x03", 128 + SIGINT, "^C", false},
        Way_out{"a_term_nobody_knows_reads_plainly",
                {"TERM=no-such-terminal"},
                "\x1b[A\rexit\r",
                0,
                INVALID_INPUT_LINE,
                false}),
    Row_name<Way_out>);

// ---- The history ----

// Three refused lines, oldest first. A row's keys make a creation of them
// only if each key walked the history as it should.
const char *const HISTORY[] = {"1,1+3,3", "create 1,1+3", "reate 1,1+3,3"};

class HistoryKeys : public testing::TestWithParam<Keys> {};

TEST_P(HistoryKeys, WalkTheHistoryAndLeakNothing) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    for (const char *line : HISTORY) {
        ASSERT_TRUE(Play(child, std::string(line) + "\r"));
    }
    Send(child, GetParam().typed + "\r");
    EXPECT_TRUE(Read_until_count(child, "X 1 X", 1, PATIENCE))
        << testing::PrintToString(child.output);
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, HistoryKeys,
    testing::Values(Keys{"up_brings_back_the_newest_line", "\x1b[A\x01"
                                                           "c"},
                    Keys{"up_twice_the_line_before_it", "\x1b[A\x1b[A,3"},
                    Keys{"ctrl_p_and_ctrl_n", "\x10\x10\x10\x0e\x0e\x01"
                                              "c"},
                    Keys{"down_comes_back_to_the_line_typed",
                         "create 1,1+3,3\x1b[A\x1b[A\x1b[B\x1b[B"},
                    Keys{"down_past_the_line_typed_keeps_it", "create 1,1+3,3\x1b[B"},
                    Keys{"alt_less_than_the_oldest", "\x1b<\x01"
                                                     "create "},
                    Keys{"alt_greater_than_the_line_typed", "create 1,1+3,3\x1b<\x1b>"},
                    // readline keeps an edited history line's undo list apart from it.
                    Keys{"an_edited_line_left_behind", "\x1b[Ax\x1b[Bcreate 1,1+3,3"},
                    Keys{"an_edit_is_kept_while_the_walk_goes_on", "\x1b[A\x1b[A,3\x1b[A\x1b[B"},
                    Keys{"the_next_line_walks_the_history_as_it_was",
                         "\x1b[A\x1b[A,9\x1b[B\x1b[B\r\x1b[A\x1b[A,3"},
                    Keys{"ctrl_o_runs_a_line_and_shows_the_next", "\x1b[A\x1b[A\x1b[A\x0f,3"},
                    // ... and on a line typed anew, the next starts empty.
                    Keys{"ctrl_o_on_a_new_line_shows_no_line_after", "x\x0f"
                                                                     "create 1,1+3,3"},
                    Keys{"down_after_a_search_goes_on_from_its_line", "\x12"
                                                                      "1,1+3\x12\x12\x0a\x1b[B,3"},
                    Keys{"alt_p_finds_a_line", "\x1bpcreate 1\r\x05,3"}),
    Row_name<Keys>);

// Settings read again (Ctrl-X Ctrl-R) that shorten the history past the
// line shown: the walk starts again, and no edit of a line made before
// it comes back.
TEST(History, SettingsThatDropTheLineShownForgetEveryEdit) {
    REQUIRE_EDITING();
    Work_folder work;
    const std::string settings = work.path + "/inputrc";
    std::ofstream(settings) << "set history-size 100\n";
    Launch_options options = Person_options({"NO_COLOR=1"}, 200, 50);
    options.environment.back() = "INPUTRC=" + settings;
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    ASSERT_TRUE(Play(child, "x\r"));
    ASSERT_TRUE(Play(child, "create 1,1+3\r"));
    // The newest line edited (to a length of 39, which would draw no
    // "X 1 X"), then the one before it shown.
    Send(child, "\x1b[A9");
    ASSERT_TRUE(Read_until_count(child, "create 1,1+39", 1, PATIENCE));
    Send(child, "\x1b[A");
    usleep(200000);
    std::ofstream(settings) << "set history-size 1\n";
    Send(child, "\x18\x12\x15\x1b[A,3\r");
    EXPECT_TRUE(Read_until_count(child, "X 1 X", 1, PATIENCE))
        << testing::PrintToString(child.output);
    Expect_clean_exit(child);
}

// ---- Pastes ----

TEST(Pastes, AStrayStartOfPasteSwallowsNothing) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    Send(child, "\x1b[200~create 1,1+3,3\r");
    EXPECT_TRUE(Read_until_count(child, "X 1 X", 1, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

TEST(Pastes, EachLineOfABracketedPasteIsACommand) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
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

TEST_P(SameAsAPipe, RefusesTheLineAsAPipeDoes) {
    REQUIRE_EDITING();
    const std::string answer = Pipe_answer(GetParam().typed);
    ASSERT_NE(answer.find("nvalid"), std::string::npos) << answer;
    Child child;
    ASSERT_TRUE(Start_at_prompt(child, {"NO_COLOR=1", "LC_ALL=C.UTF-8"}));
    ASSERT_TRUE(Play(child, GetParam().typed + "\r"));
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

} // namespace
