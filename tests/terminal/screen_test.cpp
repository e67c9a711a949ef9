/*
** rectworld's one screen at a person's terminal, byte for byte: every way
** out leaves it (the alternate screen off, the scroll region whole, the
** modes as found), Ctrl-Z and fg, resizes with a half-typed line, the bytes
** a turn and a key write, and the same worlds as through a pipe.
** tmux_screen_test.sh reads what the screen shows.
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <sys/uio.h>

namespace {

// The window the ways out are taken in (Start_under_shell's).
constexpr unsigned short SHELL_ROWS = 50;

// A way out of the game, after a creation, and what it must leave.
struct Way_out {
    const char *name;
    std::string keys; // typed, or "" where `signal` is sent
    int signal;
    const char *status; // as the shell tells it
    bool world_printed; // the last world stays in the shell's scrollback
};

void PrintTo(const Way_out &way, std::ostream *out) {
    *out << way.name;
}

class WaysOffTheScreen : public testing::TestWithParam<Way_out> {};

TEST_P(WaysOffTheScreen, GiveTheTerminalBackAsItWas) {
    REQUIRE_EDITING();
    const Way_out &way = GetParam();
    Work_folder work;
    // Under the address sanitizer, a fault is the program's own to handle,
    // as it is in every other build.
    Child shell = Start_under_shell(
        work.path,
        "export NO_COLOR=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0\";",
        "echo shell-went-on", "");
    ASSERT_TRUE(Read_until(shell, Line_start(SHELL_ROWS) + "> ", PATIENCE))
        << testing::PrintToString(shell.output);
    Send(shell, "create 1,1+3,3\r");
    // Until readline has drawn its prompt, and so taken the terminal: keys
    // sent before that are read between lines, where Ctrl-C is a signal.
    ASSERT_TRUE(Read_until_count(shell, Line_start(SHELL_ROWS) + "> ", 2, PATIENCE));
    if (way.keys.empty()) {
        const pid_t program = std::atoi(Children_of(shell.pid).c_str());
        ASSERT_GT(program, 0);
        kill(program, way.signal);
    } else {
        Send(shell, way.keys);
    }
    ASSERT_TRUE(Read_until(shell, "shell-went-on\r\n", PATIENCE))
        << testing::PrintToString(shell.output);
    Finish(shell);
    EXPECT_EQ(Read_file(work.path + "/status"), std::string("after=") + way.status + "\n");
    EXPECT_EQ(Read_file(work.path + "/before"), Read_file(work.path + "/after"));
    EXPECT_EQ(Read_file(work.path + "/errors"), "");
    EXPECT_TRUE(Screen_left(shell.output, SHELL_ROWS)) << testing::PrintToString(shell.output);
    const std::string after = shell.output.substr(shell.output.rfind("\033[?1049l"));
    EXPECT_EQ(after.find("X 1 X") != std::string::npos, way.world_printed)
        << testing::PrintToString(after);
}

INSTANTIATE_TEST_SUITE_P(Each, WaysOffTheScreen,
                         testing::Values(Way_out{"exit", "exit\r", 0, "0", true},
                                         Way_out{"ctrl_d", "\x04", 0, "0", true},
                                         Way_out{"two_ctrl_c", "\x03\x03", 0, "130", false},
                                         Way_out{"sigterm", "", SIGTERM, "143", false},
                                         Way_out{"sighup", "", SIGHUP, "129", false},
                                         Way_out{"sigusr1", "", SIGUSR1, "138", false},
                                         Way_out{"a_fault", "", SIGSEGV, "139", false}),
                         Row_name<Way_out>);

// `size` bytes at `at` in the tracee, or as many of them as can be read.
std::string Tracee_bytes(const Tracee &tracee, std::uint64_t at, std::size_t size) {
    std::string bytes(size, '\0');
    iovec mine{bytes.data(), bytes.size()};
    iovec theirs{reinterpret_cast<void *>(at), bytes.size()};
    const ssize_t got = process_vm_readv(tracee.pid, &mine, 1, &theirs, 1, 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// The bytes that `call`, the entry of a write or a writev, writes, read
// from the tracee; none for any other call.
std::string Written_by(const Tracee &tracee, const __ptrace_syscall_info &call) {
    if (call.entry.nr == SYS_write) {
        return Tracee_bytes(tracee, call.entry.args[1], call.entry.args[2]);
    }
    if (call.entry.nr != SYS_writev) {
        return "";
    }
    const std::string pieces =
        Tracee_bytes(tracee, call.entry.args[1], call.entry.args[2] * sizeof(iovec));
    std::string bytes;
    for (std::size_t at = 0; at + sizeof(iovec) <= pieces.size(); at += sizeof(iovec)) {
        iovec piece;
        std::memcpy(&piece, pieces.data() + at, sizeof piece);
        bytes +=
            Tracee_bytes(tracee, reinterpret_cast<std::uint64_t>(piece.iov_base), piece.iov_len);
    }
    return bytes;
}

// SIGTERM just after the way out has been written, as the last world is
// printed (frozen by a tracer at the next system call): the way out stays
// written once, and the handler adds only its reset. Until the write has
// returned, a signal writes it again, which does no harm.
TEST(Screen, ASigtermJustAfterTheScreenIsLeftWritesTheWayOutOnce) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options());
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    Tracee tracee{child.pid, 0};
    if (!Start_tracing(tracee)) {
        Finish(child);
        GTEST_SKIP() << "no tracing here: " << std::strerror(errno);
    }
    Send(child, "exit\r");
    bool left = false;
    bool sent = false;
    for (int calls = 0; calls < 100000 && !sent; ++calls) {
        const __ptrace_syscall_info call = Next_call(tracee);
        if (call.op == PTRACE_SYSCALL_INFO_ENTRY && left) {
            kill(child.pid, SIGTERM);
            sent = true;
        } else if (call.op == PTRACE_SYSCALL_INFO_ENTRY &&
                   (call.entry.nr == SYS_write || call.entry.nr == SYS_writev)) {
            left = Written_by(tracee, call).find("\033[?1049l") != std::string::npos;
        } else if (call.op == 0) {
            break;
        }
    }
    Stop_tracing(tracee);
    ASSERT_TRUE(sent) << "the screen was never left";
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    EXPECT_EQ(Finish(child).status, 128 + SIGTERM);
    EXPECT_EQ(Occurrences(child.output, "\033[?1049l"), 1u) << testing::PrintToString(child.output);
    EXPECT_TRUE(child.output.ends_with("\033[0m\r\r\n")) << testing::PrintToString(child.output);
}

// Ctrl-Z gives the shell its own screen; fg enters the game's again, with
// the half-typed line on it once.
TEST(Screen, CtrlZGivesTheShellItsScreenAndFgTheGameBack) {
    REQUIRE_EDITING();
    Work_folder work;
    Child shell = Start_under_job_control(
        work.path, "echo stopped-once; fg; stty -a >" + work.path + "/after", "");
    ASSERT_TRUE(
        Converse(shell, {{"", Line_start(SHELL_ROWS) + "> "}, {"create 1,1", "> create 1,1", 1}}));
    Send(shell, "\x1a");
    ASSERT_TRUE(Read_until_count(shell, "stopped-once", 1, PATIENCE))
        << testing::PrintToString(shell.output);
    const std::size_t stopped = shell.output.find("stopped-once");
    EXPECT_TRUE(Screen_left(shell.output.substr(0, stopped), SHELL_ROWS));
    ASSERT_TRUE(Read_until(shell, "> create 1,1", PATIENCE));
    usleep(200000);
    Read_more(shell, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    const std::string back = shell.output.substr(stopped);
    EXPECT_NE(back.find("\033[?1049h"), std::string::npos) << "the screen was not entered again";
    EXPECT_NE(back.find("\033[?1003h"), std::string::npos) << "mouse reporting was not turned on";
    EXPECT_EQ(Occurrences(back, "> create 1,1"), 1u) << testing::PrintToString(back);
    Send(shell, "+3,3\rexit\r");
    Finish(shell);
    EXPECT_NE(shell.output.substr(stopped).find("X 1 X"), std::string::npos);
    EXPECT_TRUE(Screen_left(shell.output, SHELL_ROWS));
    EXPECT_EQ(Read_file(work.path + "/before"), Read_file(work.path + "/after"));
    EXPECT_EQ(Read_file(work.path + "/errors"), "");
}

// Sends `keys`, which end a line, and reads until the screen is ready for
// the next line, in a window `rows` high: the row handed over, and
// readline's prompt on it, drawn once readline has taken the terminal.
bool Play_on_screen(Child &child, const std::string &keys, unsigned short rows) {
    const std::string ready = Line_start(rows) + "> ";
    const std::size_t starts = Occurrences(child.output, ready);
    Send(child, keys);
    return Read_until_count(child, ready, starts + 1, PATIENCE);
}

// A session of a person's (a pile, a second one, mistakes, the limit), one
// command a line, which the benchmark of the screen's bytes types too.
std::vector<std::string> Person_session() {
    std::vector<std::string> lines;
    std::istringstream file(Read_file(RECTWORLD_PERSON_SESSION));
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string> SESSION = Person_session();

// The bytes each line of `session` made the program write, from its Enter
// to the prompt after it, in a window of `rows` (the pty: columns too).
std::vector<std::size_t> Bytes_of_turns(Child &child, const std::vector<std::string> &session,
                                        unsigned short rows) {
    std::vector<std::size_t> bytes;
    std::size_t starts = Occurrences(child.output, Line_start(rows) + "> ");
    for (const std::string &line : session) {
        Send(child, line);
        // The line's echo, then the preview of it, which may take a moment.
        if (!Read_until_count(child, line, Occurrences(child.output, line) + 1, PATIENCE)) {
            break;
        }
        usleep(20000);
        Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        const std::size_t before = child.output.size();
        Send(child, "\r");
        if (!Read_until_count(child, Line_start(rows) + "> ", ++starts, PATIENCE)) {
            break;
        }
        bytes.push_back(child.output.size() - before);
    }
    return bytes;
}

// With colours each cell of a rectangle costs its attributes, so a turn
// that grows the view moves the rows it shows again rather than write them.
TEST(Screen, ATurnWritesOnlyWhatChangedAndAKeyThatChangesNothingOnlyItsEcho) {
    REQUIRE_EDITING();
    {
        Child coloured = Launch(Screen_options({}, 80, 24));
        ASSERT_TRUE(Read_until(coloured, Line_start(24) + "> ", PATIENCE));
        std::vector<std::size_t> bytes = Bytes_of_turns(coloured, SESSION, 24);
        ASSERT_EQ(bytes.size(), SESSION.size()) << testing::PrintToString(coloured.output);
        EXPECT_LE(*std::max_element(bytes.begin(), bytes.end()), 1500u) << "in colour";
        Expect_clean_exit(coloured);
    }
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    std::vector<std::size_t> bytes = Bytes_of_turns(child, SESSION, 24);
    ASSERT_EQ(bytes.size(), SESSION.size()) << testing::PrintToString(child.output);
    std::sort(bytes.begin(), bytes.end());
    EXPECT_LE(bytes[bytes.size() / 2], 1500u) << "the median turn";
    EXPECT_LE(bytes.back(), 1500u) << "the largest turn";
    // A key that changes nothing but the line (a space after a command,
    // which plays as it would without it): readline's echo alone.
    Send(child, "create 1,1+3,3");
    ASSERT_TRUE(Read_until_count(child, "create 1,1+3,3",
                                 Occurrences(child.output, "create 1,1+3,3") + 1, PATIENCE));
    usleep(100000);
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    const std::size_t before = child.output.size();
    Send(child, " ");
    usleep(100000);
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    EXPECT_EQ(child.output.substr(before), " ");
    Expect_clean_exit(child);
}

// The same session, at the screen and through a pipe, leaves the same world.
TEST(Screen, LeavesTheWorldThatAPipeGets) {
    REQUIRE_EDITING();
    Launch_options pipe;
    pipe.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    std::string input;
    for (const std::string &line : SESSION) {
        input += line + "\n";
    }
    const Ran piped = Run_to_end(pipe, input + "exit\n");
    const std::string expected = Narrow_last_picture(piped.output);
    ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 24);

    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    ASSERT_EQ(Bytes_of_turns(child, SESSION, 24).size(), SESSION.size());
    Send(child, "exit\r");
    Finish(child);
    std::string shown = child.output.substr(child.output.rfind("\033[?1049l"));
    for (std::size_t cr = shown.find('\r'); cr != std::string::npos; cr = shown.find('\r')) {
        shown.erase(cr, 1);
    }
    EXPECT_NE(shown.find(expected), std::string::npos) << "expected:\n"
                                                       << expected << "\nshown:\n"
                                                       << shown;
}

// Resizes with half a line typed: each paints the screen for its size, and
// the line is drawn once, then played.
TEST(Screen, ResizesKeepTheHalfTypedLine) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Converse(child, {{"", Line_start(24) + "> "}, {"create 1,1", "> create 1,1", 1}}));
    const struct {
        unsigned short columns, rows;
    } sizes[] = {{200, 50}, {60, 20}, {30, 8}, {80, 24}};
    for (const auto &size : sizes) {
        const std::size_t before = child.output.size();
        const std::string line = Line_start(size.rows) + "> create 1,1";
        Resize(child, size.rows, size.columns);
        ASSERT_TRUE(Read_until_count(child, line, Occurrences(child.output, line) + 1, PATIENCE))
            << size.columns << "x" << size.rows;
        usleep(100000);
        Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        const std::string painted = child.output.substr(before);
        EXPECT_EQ(Occurrences(painted, "> create 1,1"), 1u) << testing::PrintToString(painted);
        const std::string region = size.rows >= 2 ? "\033[" + std::to_string(size.rows - 1) + ";" +
                                                        std::to_string(size.rows) + "r"
                                                  : "";
        EXPECT_NE(painted.find(region), std::string::npos) << "no scroll region for the size";
    }
    ASSERT_TRUE(Play_on_screen(child, "+3,3\r", 24));
    EXPECT_NE(child.output.find("X1X"), std::string::npos);
    Expect_clean_exit(child);
}

// The peak of the program's resident memory, in kB (VmHWM), or 0.
long Peak_memory(pid_t pid) {
    const std::string status = Read_file("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmHWM:");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + 6);
}

// Half a line typed at 80x24, the window made `rows` by `columns` and the
// line drawn again on its last row, then "+3" typed there: `measure` runs
// meanwhile. Back at 80x24 the line is played whole.
void Resize_with_half_a_line(Child &child, unsigned short rows, unsigned short columns,
                             const std::function<void()> &measure) {
    ASSERT_TRUE(Converse(child, {{"", Line_start(24) + "> "}, {"create 1,1", "> create 1,1", 1}}));
    Resize(child, rows, columns);
    ASSERT_TRUE(Read_until_count(child, Line_start(rows) + "> create 1,1", 1, PATIENCE))
        << "the line not drawn again on the last row";
    Send(child, "+3");
    ASSERT_TRUE(Read_until_count(child, "+3", 1, PATIENCE));
    measure();
    Resize(child, 24, 80);
    ASSERT_TRUE(Read_until_count(child, Line_start(24) + "> create 1,1+3", 1, PATIENCE));
    ASSERT_TRUE(Play_on_screen(child, ",3\r", 24));
    EXPECT_NE(child.output.find("X1X"), std::string::npos);
    Expect_clean_exit(child);
}

// A window far larger than any layout is drawn as the largest layout, at
// its bottom left: memory and time do not grow with it, and the game goes
// on at once, there and back at 80x24.
TEST(Screen, AHugeWindowCostsNoMoreThanTheLargestLayout) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    const long before = Peak_memory(child.pid);
    const auto start = std::chrono::steady_clock::now();
    Resize_with_half_a_line(child, 65535, 65535, [&] {
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_LT(Peak_memory(child.pid) - before, 64 * 1024) << "kB more at 65535x65535";
    });
}

// Where the memory for a large window's cells cannot be had, only the line
// shows, and the game goes on; back at 80x24 it is whole again.
TEST(Screen, AWindowWhoseCellsCannotBeHadShowsTheLineAndPlaysOn) {
    REQUIRE_EDITING();
    // The cells of 80x24 are had, those of the largest layout are not.
    Child child = Launch(Screen_options({"NO_COLOR=1", "RECTWORLD_FAIL_ABOVE=64000"}, 80, 24));
    Resize_with_half_a_line(child, 10000, 10000, [] {});
}

// A stop that comes while a paint is blocked by a terminal slow to read
// waits for the paint to end: what the shell's screen gets, given back at
// the stop, is none of the paint. With no shell to stop it, the program
// goes on at once and enters the game's screen again.
TEST(Screen, AStopDuringABlockedPaintWaitsForThePaint) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 320, 200));
    ASSERT_TRUE(Read_until(child, Line_start(200) + "> ", PATIENCE));
    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(Play_on_screen(child, "help\r", 200));
    }
    // Ctrl-L paints the window whole, each time; unread, they fill the
    // terminal and the program's write blocks in the middle of one.
    Send(child, std::string(40, '\x0c'));
    usleep(300000);
    kill(child.pid, SIGTSTP);
    const std::string left = "\033[?1049l";
    const std::size_t before = child.output.size();
    ASSERT_TRUE(Read_until_count(child, "\033[?1049h", Occurrences(child.output, "\033[?1049h") + 1,
                                 PATIENCE));
    usleep(200000);
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
    const std::size_t given_back = child.output.find(left, before);
    ASSERT_NE(given_back, std::string::npos) << "the stop gave the terminal nothing back";
    const std::size_t entered = child.output.find("\033[?1049h", given_back);
    ASSERT_NE(entered, std::string::npos);
    const std::string between =
        child.output.substr(given_back + left.size(), entered - given_back - left.size());
    // The way out's own bytes, and readline's prompt as it goes on: no
    // cursor move of a paint's.
    EXPECT_EQ(between.find(";1H"), std::string::npos) << testing::PrintToString(between);
    EXPECT_LT(between.size(), 64u) << "paint on the shell's screen";
    Expect_clean_exit(child);
}

// Typed a key at a time, with colours, the session's keys write few bytes
// each, the preview included: at most 64 for the median key, 3,000 for the
// largest (a ghost that moves across the world).
TEST(Screen, APreviewWritesFewBytesAKey) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    std::vector<std::size_t> keys;
    std::size_t starts = 1;
    for (const std::string &line : SESSION) {
        for (const char key : line) {
            const std::size_t before = child.output.size();
            Send(child, std::string(1, key));
            // Its echo, then the preview's paint, if any, at once after it.
            ASSERT_TRUE(Read_until_count(child, std::string(1, key),
                                         Occurrences(child.output, std::string(1, key)) + 1,
                                         PATIENCE))
                << "no echo of " << key << " in " << line;
            usleep(15000);
            Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(15));
            keys.push_back(child.output.size() - before);
        }
        Send(child, "\r");
        ASSERT_TRUE(Read_until_count(child, Line_start(24) + "> ", ++starts, PATIENCE)) << line;
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_LE(keys[keys.size() / 2], 64u) << "the median key";
    EXPECT_LE(keys.back(), 3000u) << "the largest key";
    Expect_clean_exit(child);
}

// Tab's list shows on the row above the line, the cursor kept on the line,
// and goes at the next key; Ctrl-L, and Alt-Ctrl-L, paint it all anew, the
// line kept.
TEST(Screen, HintsShowAboveTheLineUntilAKeyAndCtrlLPaintsAllAnew) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    const std::size_t before = child.output.size();
    Send(child, "mo\t\t");
    ASSERT_TRUE(Read_until_count(child, "moveright  moveleft", 1, PATIENCE));
    usleep(100000);
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    const std::string listed = child.output.substr(before);
    const std::size_t list = listed.find("moveright  moveleft");
    // Saved, the row above the line, restored: nothing scrolls.
    EXPECT_NE(listed.rfind("\0337\033[23;1H", list), std::string::npos)
        << testing::PrintToString(listed);
    EXPECT_NE(listed.find("\0338", list), std::string::npos) << testing::PrintToString(listed);
    EXPECT_EQ(listed.find('\n'), std::string::npos) << testing::PrintToString(listed);
    // The next key writes the row above the line again.
    const std::size_t rewrites = Occurrences(child.output, "\033[23;1H");
    Send(child, "v");
    ASSERT_TRUE(Read_until_count(child, "\033[23;1H", rewrites + 1, PATIENCE))
        << "the list stayed after a key";
    EXPECT_EQ(Occurrences(child.output, "moveright  moveleft"), 1u);

    const std::size_t painted = child.output.size();
    Send(child, "\x0c");
    ASSERT_TRUE(Read_until_count(child, Line_start(24) + "> mov",
                                 Occurrences(child.output, "> mov") + 1, PATIENCE));
    const std::string again = child.output.substr(painted);
    EXPECT_NE(again.find("\033[H\033[2J"), std::string::npos) << "not cleared";
    EXPECT_NE(again.find(" 0 of 10 rectangles"), std::string::npos) << "no status line";
    EXPECT_NE(again.find("12345678901234567890"), std::string::npos) << "no ruler";
    EXPECT_EQ(Occurrences(again, "> mov"), 1u) << testing::PrintToString(again);
    // Every key that clears the display paints the game whole, as Ctrl-L
    // does: Alt-Ctrl-L (readline's clear-display) too.
    const std::size_t cleared = child.output.size();
    Send(child, "\x1b\x0c");
    ASSERT_TRUE(Read_until_count(child, Line_start(24) + "> mov",
                                 Occurrences(child.output, Line_start(24) + "> mov") + 1,
                                 PATIENCE));
    const std::string whole = child.output.substr(cleared);
    EXPECT_NE(whole.find(" 0 of 10 rectangles"), std::string::npos)
        << "Alt-Ctrl-L left the game off the screen: " << testing::PrintToString(whole);
    EXPECT_NE(whole.find("12345678901234567890"), std::string::npos) << "no ruler";
    Expect_clean_exit(child);
}

} // namespace
