/*
** rectworld on a pseudo-terminal: a terminal on one side only, or a TERM
** that asks for nothing, prints exactly the bytes of a pipe; NO_COLOR.
** These pty tests own what the bytes show; tmux_test.sh, what only a real
** screen shows (redraws, the screen after a resize or fg, UTF-8 erasing).
*/
#include "expected_texts.h"
#include "launcher.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

namespace {

const std::string SCRIPT = "create 3,9+5,4\nbogus\nhelp\ncreate 8,1+4,3\nmoveright 3,1+9\nexit\n";

// A run of the fixed-clock build, with the streams of `options` and the
// environment `environment`, on SCRIPT; returns all it printed.
std::string Output_of_run(Launch_options options) {
    options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    int file = -1;
    if (options.input == Stream::GIVEN) {
        file = Text_file(SCRIPT);
        options.input_fd = file;
    }
    Child child = Launch(options);
    if (options.input != Stream::GIVEN) {
        Send(child, SCRIPT);
    }
    const Ending ending = Finish(child);
    if (file >= 0) {
        close(file);
    }
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
    return child.output;
}

struct Layout {
    const char *name;
    Stream input;
    Stream output;
    std::vector<std::string> environment;
};

void PrintTo(const Layout &layout, std::ostream *out) {
    *out << layout.name;
}

class PlainBytes : public testing::TestWithParam<Layout> {};

// The terminal here passes bytes unchanged, so what the program writes is
// what the test reads, as through a pipe.
TEST_P(PlainBytes, AreThoseOfAPipe) {
    Launch_options pipe;
    pipe.input = Stream::GIVEN;
    const std::string expected = Output_of_run(pipe);
    ASSERT_TRUE(expected.ends_with(PROMPT));

    Launch_options terminal;
    terminal.input = GetParam().input;
    terminal.output = GetParam().output;
    terminal.environment = GetParam().environment;
    terminal.raw_terminal = true;
    EXPECT_EQ(Output_of_run(terminal), expected);
}

INSTANTIATE_TEST_SUITE_P(
    NoPersonAtTheTerminal, PlainBytes,
    testing::Values(Layout{"input_from_a_file_output_to_a_terminal",
                           Stream::GIVEN,
                           Stream::TERMINAL,
                           {"TERM=xterm"}},
                    Layout{"input_from_a_terminal_output_to_a_pipe",
                           Stream::TERMINAL,
                           Stream::PIPE,
                           {"TERM=xterm"}},
                    Layout{"term_set_but_empty", Stream::TERMINAL, Stream::TERMINAL, {"TERM="}},
                    Layout{"term_unset", Stream::TERMINAL, Stream::TERMINAL, {"TERM"}},
                    Layout{"term_dumb", Stream::TERMINAL, Stream::TERMINAL, {"TERM=dumb"}}),
    Row_name<Layout>);

struct Colour_case {
    const char *name;
    std::vector<std::string> environment; // after TERM=xterm, so it may change TERM
    bool coloured;
    // Without line editing built in there is no terminal description to ask.
    bool coloured_without_editing;
};

void PrintTo(const Colour_case &c, std::ostream *out) {
    *out << c.name;
}

class Colours : public testing::TestWithParam<Colour_case> {};

// Colours come where the terminal's description has them, and NO_COLOR
// set to anything but nothing always turns them off.
TEST_P(Colours, FollowTheTerminalAndNoColor) {
    Launch_options person;
    person.input = Stream::TERMINAL;
    person.output = Stream::TERMINAL;
    person.environment = {"TERM=xterm", "NO_COLOR"};
    person.environment.insert(person.environment.end(), GetParam().environment.begin(),
                              GetParam().environment.end());
    const std::string output = Output_of_run(person);
    const bool coloured =
        RECTWORLD_EDITING ? GetParam().coloured : GetParam().coloured_without_editing;
    // A bold border cell, as only the coloured picture has it, and a
    // rectangle in a colour of its own.
    EXPECT_EQ(output.find("\x1b[0;1mX ") != std::string::npos, coloured);
    EXPECT_EQ(std::regex_search(output, std::regex("\x1b\\[[0-9;]*;(3[1-6]|9[1-5])m")), coloured);
    // Without colours no attribute is set at all; the reset that ends a run
    // at the terminal sets none.
    if (!coloured) {
        EXPECT_FALSE(std::regex_search(output, std::regex("\x1b\\[[0-9;]*[1-9][0-9;]*m")))
            << testing::PrintToString(output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AtTheTerminal, Colours,
    testing::Values(Colour_case{"no_color_unset", {}, true, true},
                    Colour_case{"no_color_set_but_empty", {"NO_COLOR="}, true, true},
                    Colour_case{"no_color_set", {"NO_COLOR=1"}, false, false},
                    Colour_case{"xterm_256color", {"TERM=xterm-256color"}, true, true},
                    Colour_case{"linux_console", {"TERM=linux"}, true, true},
                    Colour_case{"xterm_mono", {"TERM=xterm-mono"}, false, true},
                    Colour_case{"vt100", {"TERM=vt100"}, false, true},
                    Colour_case{"no_color_wins_over_colours",
                                {"TERM=xterm-256color", "NO_COLOR=1"},
                                false,
                                false}),
    Row_name<Colour_case>);

} // namespace
