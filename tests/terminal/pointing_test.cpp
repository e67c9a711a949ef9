/*
** Pointing at the world on a pseudo-terminal, byte for byte: mouse reporting
** on only on the screen, where the terminal offers a mouse and the person
** has not said --no-mouse, and off again after every way out; a session
** played with no digit typed, which leaves the world a pipe gets from the
** lines it wrote; and the bytes a motion of the pointer costs. The tmux
** tests read the lines pointing writes, and reports where nothing handles
** them.
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string MOUSE_ON = "\033[?1003h";
const std::string MOUSE_OFF = "\033[?1003l";

// A pointer's report as a terminal sends it (the form that numbers cells
// past 223): the button's code, at the 1-based column and row, pressed (or
// moved) or released.
std::string Report(int code, int column, int row, bool release = false) {
    return "\033[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + (release ? "m" : "M");
}

constexpr int LEFT = 0;
constexpr int RIGHT = 2;
constexpr int MOTION = 32;
constexpr int HOVER = 35;

// At 80x24, while the stack is low, the world's rows 1-14 show under the
// status line, a cell a column: the window's 1-based row of the world's row y.
int Row_of(int y) {
    return 16 - y;
}

// A drag from x,y to x2,y2, as a terminal reports it: the press, a motion
// on the way, one at the end, and the release there.
std::string Drag(int x, int y, int x2, int y2) {
    return Report(LEFT, x, Row_of(y)) + Report(LEFT + MOTION, (x + x2) / 2, Row_of((y + y2) / 2)) +
           Report(LEFT + MOTION, x2, Row_of(y2)) + Report(LEFT, x2, Row_of(y2), true);
}

std::string Click(int x, int y, int button = LEFT) {
    return Report(button, x, Row_of(y)) + Report(button, x, Row_of(y), true);
}

// Reads what comes until the program has been quiet for a moment.
void Read_until_quiet(Child &child) {
    for (;;) {
        const std::size_t before = child.output.size();
        Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(80));
        if (child.output.size() == before) {
            return;
        }
    }
}

// Where mouse reporting is turned on, and where it never is.
struct Mouse_case {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    bool reported;
};

void PrintTo(const Mouse_case &row, std::ostream *out) {
    *out << row.name;
}

class MouseReporting : public testing::TestWithParam<Mouse_case> {};

TEST_P(MouseReporting, IsOnOnlyOnTheScreenOfATerminalWithAMouse) {
    REQUIRE_EDITING();
    const Mouse_case &row = GetParam();
    Work_folder work;
    std::vector<std::string> environment = row.environment;
    environment.emplace_back("NO_COLOR=1");
    if (std::find(environment.begin(), environment.end(), "TERM=xterm-no-mouse") !=
        environment.end()) {
        // xterm's description less its mouse, compiled for the test.
        const std::string made = "infocmp -1 -x xterm | sed 's/^xterm|/xterm-no-mouse|/' | "
                                 "grep -v kmous | tic -x -o " +
                                 work.path + " /dev/stdin >/dev/null 2>&1";
        ASSERT_EQ(std::system(made.c_str()), 0) << made;
        environment.emplace_back("TERMINFO=" + work.path);
    }
    Launch_options options = Screen_options(environment, 80, 24);
    options.arguments = row.arguments;
    if (std::any_of(row.environment.begin(), row.environment.end(),
                    [](const std::string &set) { return set.rfind("TERM=", 0) == 0; })) {
        // The row's TERM, not xterm.
        std::erase(options.environment, std::string("TERM=xterm"));
    }
    Child child = Launch(options);
    // The prompt's end, as the lines or the screen show it.
    const bool lines =
        std::find(row.arguments.begin(), row.arguments.end(), "--lines") != row.arguments.end();
    ASSERT_TRUE(Read_until(child, lines ? PROMPT_LINE : "> ", PATIENCE))
        << testing::PrintToString(child.output);
    Read_until_quiet(child);
    EXPECT_EQ(child.output.find(MOUSE_ON) != std::string::npos, row.reported)
        << testing::PrintToString(child.output);
    Send(child, "exit\r");
    Finish(child);
    if (row.reported) {
        EXPECT_GT(child.output.rfind(MOUSE_OFF), child.output.rfind(MOUSE_ON));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Where, MouseReporting,
    testing::Values(Mouse_case{"on_the_screen", {}, {}, true},
                    Mouse_case{"no_mouse", {"--no-mouse"}, {}, false},
                    Mouse_case{"no_mouse_and_lines", {"--no-mouse", "--lines"}, {}, false},
                    Mouse_case{"lines", {"--lines"}, {}, false},
                    Mouse_case{"a_terminal_with_no_mouse", {}, {"TERM=xterm-no-mouse"}, false}),
    Row_name<Mouse_case>);

// A whole session played by pointing, without typing a digit: two drags
// that create, a drag that moves right and one that moves left, a right
// click that deletes, and a click after a word typed. Each line is the one
// Enter runs, and the world is the one the same lines give through a pipe.
TEST(Pointing, PlaysASessionWithoutADigitAsThePipeWould) {
    REQUIRE_EDITING();
    const struct {
        std::string typed; // keys before the pointer, if any
        std::string pointed;
        const char *line; // what the line must then be
    } TURNS[] = {
        {"", Drag(10, 1, 14, 4), "create 10,1+5,4"},  {"", Drag(33, 3, 30, 1), "create 30,1+4,3"},
        {"", Drag(11, 2, 15, 2), "moveright 11,2+4"}, {"", Drag(32, 2, 28, 2), "moveleft 32,2+4"},
        {"", Click(15, 2, RIGHT), "delete 15,2"},     {"create ", Click(40, 1), "create 40,1"},
        {"", Drag(40, 1, 43, 3), "create 40,1+4,3"},
    };
    Launch_options pipe;
    pipe.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    std::string input;
    for (const auto &turn : TURNS) {
        input += std::string(turn.line) + "\n";
    }
    const std::string expected = Narrow_last_picture(Run_to_end(pipe, input + "exit\n").output);
    ASSERT_NE(expected, "");

    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    std::size_t ready = 1;
    for (const auto &turn : TURNS) {
        Send(child, turn.typed);
        Read_until_quiet(child);
        Send(child, turn.pointed);
        Read_until_quiet(child);
        Send(child, "\r");
        ASSERT_TRUE(Read_until_count(child, Line_start(24) + "> ", ++ready, PATIENCE))
            << turn.line << testing::PrintToString(child.output);
    }
    Send(child, "exit\r");
    Finish(child);
    std::string shown = child.output.substr(child.output.rfind("\033[?1049l"));
    std::erase(shown, '\r');
    EXPECT_NE(shown.find(expected), std::string::npos) << "pipe:\n"
                                                       << expected << "\nscreen:\n"
                                                       << shown;
}

// A key and a report in one write are each answered as if they came one by
// one: the key shows at once, and the pointer goes on pointing.
TEST(Pointing, AKeyAndAReportInOneWriteLeaveNeitherUnanswered) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    Read_until_quiet(child);
    const std::size_t before = child.output.size();
    Send(child, "d" + Report(HOVER, 30, Row_of(3)));
    Read_until_quiet(child);
    EXPECT_NE(child.output.find("d", before), std::string::npos)
        << "the key typed with a report was not shown";
    Send(child, Report(HOVER, 40, Row_of(1)));
    EXPECT_TRUE(Read_until_count(child, "40,1: empty", 1, PATIENCE))
        << "a hover after them was not answered: " << testing::PrintToString(child.output);
    Expect_clean_exit(child);
}

// Ctrl-C ends a drag with the line it wrote: the button still down, its
// next motion writes nothing into the fresh line.
TEST(Pointing, CtrlCEndsADrag) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    Send(child, Report(LEFT, 10, Row_of(1)) + Report(LEFT + MOTION, 14, Row_of(4)));
    Read_until_quiet(child);
    ASSERT_NE(child.output.find("create 10,1+5,4"), std::string::npos)
        << testing::PrintToString(child.output);
    Send(child, "\x03");
    Read_until_quiet(child);
    Send(child, Report(LEFT + MOTION, 15, Row_of(4)));
    Read_until_quiet(child);
    Send(child, "\r");
    Read_until_quiet(child);
    EXPECT_EQ(child.output.find("1 of 10 rectangles"), std::string::npos)
        << "the cancelled drag wrote the fresh line: " << testing::PrintToString(child.output);
    Send(child, Report(LEFT, 15, Row_of(4), true));
    Expect_clean_exit(child);
}

// A motion of the pointer over the world writes what changed (the cell the
// status line names), and a drag what its ghost changes.
TEST(Pointing, AMotionWritesFewBytes) {
    REQUIRE_EDITING();
    Child child = Launch(Screen_options({"NO_COLOR=1"}, 80, 24));
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", PATIENCE));
    ASSERT_TRUE(Converse(child, {{"create 10,1+5,4\r", Line_start(24) + "> ", 2},
                                 {"create 30,1+8,6\r", Line_start(24) + "> ", 3}}));
    std::vector<std::size_t> bytes;
    auto measure = [&](const std::string &report) {
        Read_until_quiet(child);
        const std::size_t before = child.output.size();
        Send(child, report);
        Read_until_quiet(child);
        bytes.push_back(child.output.size() - before);
    };
    for (int x = 5; x <= 45; x += 2) {
        measure(Report(HOVER, x, Row_of(x % 7 + 1)));
    }
    measure(Report(LEFT, 50, Row_of(2)));
    for (int x = 51; x <= 70; ++x) {
        measure(Report(LEFT + MOTION, x, Row_of(2 + (x - 50) / 3)));
    }
    measure(Report(LEFT, 70, Row_of(8), true));
    std::vector<std::size_t> sorted = bytes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_LE(sorted[sorted.size() / 2], 64u) << testing::PrintToString(bytes);
    EXPECT_LE(sorted.back(), 600u) << testing::PrintToString(bytes);
    Expect_clean_exit(child);
}

// The writes of the program run under strace, from its trace file.
std::size_t Writes_traced(const std::string &trace) {
    std::size_t writes = 0;
    for (const char *call : {"write(1,", "writev(1,"}) {
        for (std::size_t at = trace.find(call); at != std::string::npos;
             at = trace.find(call, at + 1)) {
            writes += at == 0 || trace[at - 1] == '\n' ? 1u : 0u;
        }
    }
    return writes;
}

// What a key, a pointer's report, an Enter, Ctrl-L or a resize makes the
// terminal show leaves in one write: readline's echo and the screen's paint
// together.
TEST(Screen, EachKeyReportAndTurnIsOneWrite) {
    REQUIRE_EDITING();
    if (*RECTWORLD_STRACE == '\0') {
        GTEST_SKIP() << "no strace for this build";
    }
    Work_folder work;
    const std::string trace = work.path + "/trace";
    Launch_options options = Screen_options({"NO_COLOR=1"}, 80, 24);
    options.arguments = {"-e", "trace=write,writev", "-o", trace, options.program};
    options.program = RECTWORLD_STRACE;
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, Line_start(24) + "> ", 4 * PATIENCE));
    Read_until_quiet(child);
    const std::size_t at_start = Writes_traced(Read_file(trace));
    ASSERT_GT(at_start, 0u) << "strace wrote no trace";
    std::vector<std::string> events;
    for (const char key : std::string("create 10,1+5,4")) {
        events.emplace_back(1, key);
    }
    events.emplace_back("\r");
    for (const char key : std::string("delete 12,")) {
        events.emplace_back(1, key);
    }
    events.emplace_back(Report(HOVER, 30, Row_of(3)));
    events.emplace_back(Report(LEFT, 40, Row_of(1)));
    events.emplace_back(Report(LEFT + MOTION, 44, Row_of(3)));
    events.emplace_back("\x0c");
    events.emplace_back("\x1b[1;2C");
    events.emplace_back("\r");
    for (const std::string &event : events) {
        Send(child, event);
        Read_until_quiet(child);
    }
    Resize(child, 30, 90);
    Read_until_quiet(child);
    EXPECT_EQ(Writes_traced(Read_file(trace)) - at_start, events.size() + 1) << Read_file(trace);
    // A release after a drag changes nothing on the screen: no write.
    const std::size_t before = Writes_traced(Read_file(trace));
    Send(child, Report(LEFT, 44, Row_of(3), true));
    Read_until_quiet(child);
    EXPECT_EQ(Writes_traced(Read_file(trace)), before);
    Send(child, "exit\r");
    Finish(child);
}

} // namespace
