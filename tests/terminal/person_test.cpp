/*
** rectworld where a person sits, on a pseudo-terminal of the test's own:
** resizes, shrinking windows, signals, pastes, hang-ups, the picture that
** fits the window, and the editing keys as different terminals send them.
** These pty tests own what the bytes show; tmux_test.sh, what only a real
** screen shows (redraws, the screen after a resize or fg, UTF-8 erasing).
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// Every escape sequence in `text` that is neither one of the picture's
// attributes nor one of the editor's cursor movements and erasures.
std::string Foreign_sequences(const std::string &text) {
    static const std::regex allowed("^\x1b(\\[0(;(1|2|3[1-6]|9[1-5]))?m|\\[[0-9]*[ABCDKJ@P]|\\[H)");
    std::string foreign;
    for (std::size_t at = text.find('\x1b'); at != std::string::npos;
         at = text.find('\x1b', at + 1)) {
        const std::string from = text.substr(at, 12);
        if (!std::regex_search(from, allowed)) {
            foreign += testing::PrintToString(from) + " ";
        }
    }
    return foreign;
}

// `count` commands, each accepted and each printing a picture.
std::string Paste(int count) {
    std::string paste;
    for (int i = 0; i < count; ++i) {
        paste += i % 2 == 0 ? "create 1,1+3,3\r" : "delete 1,1\r";
    }
    return paste;
}

TEST(Person, AResizeStormDuringAPasteLosesNoCommand) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    std::thread typist([&] { Send(child, Paste(1000) + "exit\r"); });
    // A window resized every 16 ms until the program ends.
    std::atomic<bool> ended{false};
    std::thread resizer([&] {
        for (int i = 0; !ended; ++i) {
            Resize(child, i % 2 == 0 ? 30 : 45, i % 2 == 0 ? 100 : 190);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    });
    // Read slowly, so that the program often waits inside a write when a
    // resize comes.
    const auto deadline = std::chrono::steady_clock::now() + 6 * PATIENCE;
    while (Read_more(child, deadline) == Read::SOME) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ended = true;
    resizer.join();
    typist.join();
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
    // The first prompt and one after each of the 1,000 commands, each played
    // in turn: a creation lost would leave a deletion with nothing to delete,
    // a deletion lost a creation with no room, a line cut in two a refusal.
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 1001u);
    // Wide or narrow, as the window is when the picture is drawn.
    EXPECT_EQ(Occurrences(child.output, "X 1 X") + Occurrences(child.output, "X1X"), 500u);
    for (const std::string &refusal : {NOT_FOUND, OVERLAP, std::string("Invalid")}) {
        EXPECT_EQ(child.output.find(refusal.substr(1)), std::string::npos) << refusal;
    }
}

struct Shrink {
    const char *name;
    std::size_t line_length;
    unsigned short rows;
};

void PrintTo(const Shrink &shrink, std::ostream *out) {
    *out << shrink.name;
}

class ShrinkingWindow : public testing::TestWithParam<Shrink> {};

TEST_P(ShrinkingWindow, LeavesTheEditorAnswering) {
    REQUIRE_EDITING();
    Child child = Start_person({}, 80, 25);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, std::string(GetParam().line_length - 1, 'a') + "Z");
    ASSERT_TRUE(Read_until_count(child, "Z", 1, PATIENCE)) << "the line was not shown";
    Resize(child, GetParam().rows, 80);
    // The next key, then the line killed and exit: all must be answered.
    Send(child, "b");
    Send(child, "\x15"
                "exit\r");
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Shrinks, ShrinkingWindow,
                         testing::Values(Shrink{"line_of_23_window_of_1_row", 23, 1},
                                         Shrink{"line_of_305_window_of_4_rows", 305, 4},
                                         Shrink{"line_of_2000_window_of_23_rows", 2000, 23}),
                         Row_name<Shrink>);

TEST(Person, ASignalToTheProgramEndsItAloneAndGivesTheTerminalBack) {
    REQUIRE_EDITING();
    Work_folder work;
    Child shell = Start_under_shell(work.path, "", "echo shell-went-on");
    ASSERT_TRUE(Read_until(shell, PROMPT_LINE, PATIENCE));
    Send(shell, "create 1,1+3");
    ASSERT_TRUE(Read_until(shell, "1+3", PATIENCE));
    const pid_t program = std::atoi(Children_of(shell.pid).c_str());
    ASSERT_GT(program, 0);
    kill(program, SIGTERM);
    ASSERT_TRUE(Read_until(shell, "shell-went-on\r\n", PATIENCE)) << shell.output;
    Finish(shell);
    EXPECT_EQ(Read_file(work.path + "/status"), "after=143\n");
    EXPECT_EQ(Read_file(work.path + "/before"), Read_file(work.path + "/after"));
}

TEST(Person, TypeAheadAfterExitStaysForTheShell) {
    REQUIRE_EDITING();
    Work_folder work;
    // The shell reads what is left in the terminal as it comes, key by key.
    Child shell = Start_under_shell(work.path, "",
                                    "stty -icanon min 0 time 50; dd bs=1 count=11 of=" + work.path +
                                        "/ahead 2>/dev/null; echo shell-done");
    ASSERT_TRUE(Read_until(shell, PROMPT_LINE, PATIENCE));
    // Both at once: the program takes "exit" and its Enter, and leaves the rest.
    Send(shell, "exit\rtyped ahead");
    EXPECT_TRUE(Read_until(shell, "shell-done\r\n", PATIENCE)) << shell.output;
    Finish(shell);
    EXPECT_EQ(Read_file(work.path + "/status"), "after=0\n");
    EXPECT_EQ(Read_file(work.path + "/ahead"), "typed ahead");
    EXPECT_EQ(Read_file(work.path + "/before"), Read_file(work.path + "/after"));
}

TEST(Person, AHangUpAtThePromptEndsTheRunAsItsSignalDoes) {
    REQUIRE_EDITING();
    // rectworld under a shell that outlives the hang-up (it goes on to
    // write the status): the program sees the failed read or the SIGHUP
    // first, and ends as SIGHUP ends it either way, in silence. Alone, with
    // SIGHUP ignored (nohup), the failed read is told; a read that is tried
    // again on its error would never end.
    const std::string error = "rectworld: error reading standard input: Input/output error\n";
    Work_folder work;
    Child shell = Start_under_shell(work.path, "trap : HUP;", "");
    ASSERT_TRUE(Read_until(shell, PROMPT_LINE, PATIENCE));
    Hang_up(shell);
    Finish(shell);
    EXPECT_EQ(Read_file(work.path + "/status"), "after=129\n");
    EXPECT_EQ(Read_file(work.path + "/errors"), "");

    Launch_options options = Person_options();
    options.ignore_sighup = true;
    Child alone = Launch(options);
    ASSERT_TRUE(Read_until(alone, PROMPT_LINE, PATIENCE));
    Hang_up(alone);
    const Ending ending = Finish(alone);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.errors, error);
}

TEST(Person, APasteIntoAColouredSessionReadSlowlyShowsNoStraySequence) {
    REQUIRE_EDITING();
    Child child = Start_person();
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    std::thread typist([&] { Send(child, Paste(1000) + "exit\r"); });
    // A slow reader: the program waits on its output while keys come in.
    const auto deadline = std::chrono::steady_clock::now() + 6 * PATIENCE;
    while (Read_more(child, deadline) == Read::SOME) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    typist.join();
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(Occurrences(child.output, FULL_PROMPT), 1001u);
    EXPECT_EQ(Foreign_sequences(child.output), "");
    EXPECT_EQ(child.output.find("Invalid"), std::string::npos) << "a key reached the program twice";
}

// The picture lines of `output` after its last prompt but one: lines of
// cells, with the attributes taken out.
std::vector<std::string> Last_picture(const std::string &output) {
    const std::size_t last = output.rfind(FULL_PROMPT);
    const std::size_t before = output.rfind(FULL_PROMPT, last - 1);
    const std::string text =
        std::regex_replace(output.substr(before, last - before), std::regex("\x1b\\[[0-9;]*m"), "");
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line, '\n');) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.find_first_not_of("X+.0123456789 ") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A person finds a rectangle's label on the screen, reads its cell's
// coordinates off the rulers, and deletes the rectangle with them. At 80
// columns the row numbers do not fit beside the picture, so only the column
// is read there.
TEST(Person, ReadsACellsCoordinatesOffTheRulersAndDeletesItsRectangle) {
    REQUIRE_EDITING();
    for (const int columns : {80, 120, 200}) {
        Child child = Start_person({}, static_cast<unsigned short>(columns), 40);
        ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
        Send(child, "create 37,1+5,4\r");
        ASSERT_TRUE(Read_until_count(child, FULL_PROMPT, 2, PATIENCE));
        const std::vector<std::string> lines = Last_picture(child.output);
        ASSERT_EQ(lines.size(), 27u) << columns;
        const std::size_t numbers = columns >= 83 ? 3 : 0;
        int x = 0;
        int y = 0;
        for (std::size_t row = 0; row < 25 && x == 0; ++row) {
            const std::size_t at = lines[row].find_first_of("0123456789", numbers);
            if (at != std::string::npos) {
                const char tens = lines[25][at];
                x = (tens == ' ' ? 0 : tens - '0') * 10 + (lines[26][at] - '0');
                y = numbers > 0 ? std::stoi(lines[row].substr(0, numbers))
                                : 25 - static_cast<int>(row);
            }
        }
        // The label is in the top-left inner cell.
        EXPECT_EQ(x, 38) << columns;
        EXPECT_EQ(y, 3) << columns;
        Send(child, "delete " + std::to_string(x) + "," + std::to_string(y) + "\r");
        ASSERT_TRUE(Read_until_count(child, FULL_PROMPT, 3, PATIENCE));
        for (const std::string &line : Last_picture(child.output)) {
            EXPECT_EQ(line.find('X'), std::string::npos) << columns << ": " << line;
        }
        Expect_clean_exit(child);
    }
}

// At a colour terminal refusals are red and warnings yellow, the same text;
// NO_COLOR turns that off too. The help is wrapped to the window.
TEST(Person, MessagesStandOutAndTheHelpFitsTheWindow) {
    REQUIRE_EDITING();
    for (const bool colours : {true, false}) {
        Child child;
        ASSERT_TRUE(Start_at_prompt(
            child, colours ? std::vector<std::string>{} : std::vector<std::string>{"NO_COLOR=1"},
            60, 40));
        ASSERT_TRUE(Play(child, "create 0,1+3,3\r"));
        ASSERT_TRUE(Play(child, "create 1,1+3,3\r"));
        ASSERT_TRUE(Play(child, "create 4,1+3,3\r"));
        const std::string refusal = Words(BAD_X);
        const std::string warning = "-> Warning, the rectangle";
        EXPECT_EQ(child.output.find("\x1b[1;31m" + refusal + "\x1b[0m\r\n") != std::string::npos,
                  colours)
            << testing::PrintToString(child.output);
        EXPECT_EQ(child.output.find("\x1b[1;33m" + warning) != std::string::npos, colours);
        EXPECT_NE(child.output.find(refusal), std::string::npos);
        child.output.clear();
        ASSERT_TRUE(Play(child, "help\r"));
        const std::string help =
            child.output.substr(0, child.output.find("\r\n\r\n\r\n" + PROMPT_LINE));
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 61u) << line; // with its CR
        }
        EXPECT_NE(help.find("\r\n   coordinates (x,y) to the right by p positions."),
                  std::string::npos)
            << testing::PrintToString(help);
        Expect_clean_exit(child);
    }
}

// ---- Ctrl-C and Ctrl-L ----

// Ctrl-C cancels the line being typed, also in a search, and the world stays.
TEST(Person, CtrlCCancelsTheLineTypedAndKeepsTheWorld) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    ASSERT_TRUE(Play(child, "create 1,1+3,3\r"));
    // A line typed, cancelled; then Ctrl-R and a part of a line, cancelled in
    // the search.
    ASSERT_TRUE(Converse(child, {{"create 1,1+3", "create 1,1+3"},
                                 {"\x03", "create 1,1+3^C\r\n" + PROMPT_LINE},
                                 {"\x12"
                                  "cre",
                                  "reverse-i-search", 1}}));
    // readline draws the search's text a key at a time; let it take all three.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Converse(child, {{"\x03", "^C\r\n" + PROMPT_LINE, 2}}));
    ASSERT_TRUE(Play(child, "create 5,1+3,3\r"));
    const std::vector<std::string> picture = Last_picture(child.output);
    ASSERT_GE(picture.size(), 25u);
    EXPECT_NE(picture[24].find("X X X . X X X"), std::string::npos) << picture[24];
    Expect_clean_exit(child);
}

// At an empty prompt Ctrl-C says once how to leave, and only a Ctrl-C right
// after that ends the program; any key between starts over.
TEST(Person, CtrlCAtAnEmptyPromptSaysHowToLeaveAndTheNextEnds) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    ASSERT_TRUE(Converse(child, {{"\x03", LEAVING_HINT, 1},
                                 {"", PROMPT_LINE, 2},
                                 {"x", PROMPT_LINE + "x"},
                                 {"\x03", PROMPT_LINE, 3}, // cancels the x
                                 {"\x03", LEAVING_HINT, 2},
                                 {"", PROMPT_LINE, 4}}));
    Send(child, "\x03");
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 128 + SIGINT);
    EXPECT_EQ(Occurrences(child.output, LEAVING_HINT), 2u);
}

// The hint's very bytes, on a line of its own under the prompt: dim where
// the terminal has colours, plain where NO_COLOR asks for none.
TEST(Person, CtrlCsHintIsDimWithColoursAndPlainWithout) {
    REQUIRE_EDITING();
    const struct {
        std::vector<std::string> environment;
        std::string shown;
    } ROWS[] = {
        {{}, "\r\n\033[2m" + LEAVING_HINT + "\033[0m\r\n"},
        {{"NO_COLOR=1"}, "\r\n" + LEAVING_HINT + "\r\n"},
    };
    for (const auto &row : ROWS) {
        Child child;
        ASSERT_TRUE(Start_at_prompt(child, row.environment));
        ASSERT_TRUE(Converse(child, {{"\x03", LEAVING_HINT, 1}, {"", PROMPT_LINE, 2}}));
        EXPECT_NE(child.output.find(row.shown), std::string::npos)
            << testing::PrintToString(child.output);
        Expect_clean_exit(child);
    }
}

// Ctrl-L clears the screen and shows the world, the prompt and the half-typed
// line again; the line goes on from where it was.
TEST(Person, CtrlLClearsTheScreenAndDrawsTheWorldAgain) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    ASSERT_TRUE(Play(child, "create 1,1+3,3\r"));
    Send(child, "create 5,1+3");
    ASSERT_TRUE(Read_until(child, "create 5,1+3", PATIENCE));
    child.output.clear();
    Send(child, "\x0c");
    ASSERT_TRUE(Read_until(child, FULL_PROMPT + "create 5,1+3", PATIENCE))
        << testing::PrintToString(child.output);
    // xterm's clear, then the world as it is.
    EXPECT_EQ(child.output.find("\x1b[H\x1b[2J"), 0u) << testing::PrintToString(child.output);
    const std::vector<std::string> picture = Last_picture(FULL_PROMPT + child.output);
    ASSERT_EQ(picture.size(), 27u);
    EXPECT_EQ(picture[24].substr(0, 9), " 1 X X X ");
    ASSERT_TRUE(Play(child, ",3\r"));
    EXPECT_NE(Last_picture(child.output)[24].find("X X X . X X X"), std::string::npos);
    Expect_clean_exit(child);
}

// The picture that a command which changes nothing prints (a deletion in an
// empty world), for comparison: the world as a turn draws it.
std::vector<std::string> Picture_of_a_turn(Child &child) {
    child.output.clear();
    Play(child, "delete 80,25\r");
    return Last_picture(FULL_PROMPT + child.output);
}

// Ctrl-L at the first prompt, and after a resize, draws the world as a turn
// would: its style for the window, rulers and colours, the empty world.
TEST(Person, CtrlLDrawsTheWorldAsATurnDoesFromTheFirstPrompt) {
    REQUIRE_EDITING();
    Child child = Start_person({}, 200, 50);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    for (const int columns : {200, 100}) {
        if (columns != 200) {
            // The resize draws the line again: that comes first, so that the
            // prompt awaited below is Ctrl-L's, not the resize's.
            const std::size_t prompts = Occurrences(child.output, PROMPT_LINE);
            Resize(child, 50, static_cast<unsigned short>(columns));
            ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, prompts + 1, PATIENCE));
        }
        child.output.clear();
        Send(child, "\x0c");
        ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE))
            << testing::PrintToString(child.output);
        const std::vector<std::string> drawn = Last_picture(FULL_PROMPT + child.output);
        const std::vector<std::string> turn = Picture_of_a_turn(child);
        ASSERT_EQ(drawn.size(), 27u) << columns;
        EXPECT_EQ(drawn, turn) << columns;
        EXPECT_EQ(drawn[0].find('+'), std::string::npos) << "cells that hold nothing";
    }
    Expect_clean_exit(child);
}

// A character of three bytes typed last is shown before Enter, and is in
// the line run.
TEST(Person, AMultiByteCharacterTypedLastIsShownAtOnce) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child, {"NO_COLOR=1", "LC_ALL=C.UTF-8"}));
    Send(child, "create 1,1+3,3\xe2\x82\xac");
    EXPECT_TRUE(Read_until(child, "3,3\xe2\x82\xac", PATIENCE))
        << testing::PrintToString(child.output);
    ASSERT_TRUE(Play(child, "\r"));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos);
    Expect_clean_exit(child);
}

TEST(Person, ThePictureFitsTheWindowAndABlankLineBringsThePromptBack) {
    REQUIRE_EDITING();
    Child child = Start_person({}, 80, 40);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "create 3,9+5,4\r");
    ASSERT_TRUE(Read_until_count(child, FULL_PROMPT, 2, PATIENCE));
    // 80 columns: the narrow picture, no room for the row numbers, and the
    // column ruler's two lines.
    const std::vector<std::string> narrow = Last_picture(child.output);
    ASSERT_EQ(narrow.size(), 27u);
    for (const std::string &line : narrow) {
        EXPECT_EQ(line.size(), 80u) << line;
    }
    EXPECT_EQ(narrow[24].substr(0, 9), "..XXXXX..");

    Resize(child, 40, 200);
    Send(child, "create 20,1+3,3\r");
    ASSERT_TRUE(Read_until_count(child, FULL_PROMPT, 3, PATIENCE));
    const std::vector<std::string> wide = Last_picture(child.output);
    ASSERT_EQ(wide.size(), 27u);
    EXPECT_EQ(wide[24].size(), 163u);
    EXPECT_EQ(wide[24].substr(0, 21), " 1 . . X X X X X . . ");

    // Enter on a blank line: the prompt's last line again, on a line of its own.
    child.output.clear();
    Send(child, "  \r");
    EXPECT_TRUE(Read_until(child, "\n" + PROMPT_LINE, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

// Each row's keys are followed by Enter; the line must then be an accepted creation.
class EditingKeys : public testing::TestWithParam<Keys> {};

// Each line is a creation only if its key did what it should: any other
// effect (nothing, another key's work) leaves a line that is refused.
TEST_P(EditingKeys, EditTheLine) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    child.output.clear();
    Send(child, GetParam().typed + "\r");
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << "no rectangle: " << child.output;
    EXPECT_EQ(child.output.find("Invalid"), std::string::npos) << child.output;
    Expect_clean_exit(child);
}

INSTANTIATE_TEST_SUITE_P(
    AsTerminalsSendThem, EditingKeys,
    testing::Values(
        Keys{"home_xterm", "reate 1,1+3,3\x1b[Hc"},
        Keys{"home_xterm_application", "reate 1,1+3,3\x1bOHc"},
        Keys{"home_linux_console_and_tmux", "reate 1,1+3,3\x1b[1~c"},
        Keys{"home_rxvt", "reate 1,1+3,3\x1b[7~c"}, Keys{"end_xterm", "create 1,1+3\x1b[H\x1b[F,3"},
        Keys{"end_xterm_application", "create 1,1+3\x1b[H\x1bOF,3"},
        Keys{"end_linux_console_and_tmux", "create 1,1+3\x1b[H\x1b[4~,3"},
        Keys{"end_rxvt", "create 1,1+3\x1b[H\x1b[8~,3"},
        Keys{"left_then_backspace", "create 1,1+3,x3\x1b[D\x7f"},
        Keys{"ctrl_a_then_right", "ceate 1,1+3,3\x01\x1b[Cr"},
        Keys{"ctrl_u_erases_before_the_cursor", "junk\x15"
                                                "create 1,1+3,3"},
        Keys{"ctrl_k_erases_from_the_cursor", "create 1,1+3,3junk\x1b[D\x1b[D\x1b[D\x1b[D\x0b"},
        Keys{"delete", "xcreate 1,1+3,3\x1b[H\x1b[3~"},
        Keys{"ctrl_d_deletes_under_the_cursor", "xcreate 1,1+3,3\x1b[H\x04"},
        Keys{"ctrl_d_at_the_end_does_nothing", "create 1,1+3,3\x04"},
        Keys{"unbound_sequences_insert_nothing", "create 1,1\x1b[5~\x1b[24~\x1b[1;5P+3,3"},
        Keys{"tab_completes_the_command_word", "cr\t1,1+3,3"},
        Keys{"tab_after_the_command_word_inserts_nothing", "create 1,1\t+3,3"},
        Keys{"tab_completes_whatever_the_case", "  CR\t1,1+3,3"},
        Keys{"tab_after_a_whole_word_adds_its_space", "create\t1,1+3,3"},
        Keys{"tab_inside_the_word_inserts_nothing", "creat\x02\t\x05"
                                                    "e 1,1+3,3"},
        Keys{"alt_enter_keeps_the_emacs_keys", "\x1b\rreate 1,1+3,3\x01"
                                               "c"},
        Keys{"insert_keeps_inserting", "reate 1,1+3,3\x01\x1b[2~c"},
        Keys{"linux_console_f1_inserts_nothing", "create 1,1\x1b[[A+3,3"},
        Keys{"xterm_f1_inserts_nothing", "create 1,1\x1bOP+3,3"},
        Keys{"ctrl_s_freezes_nothing", "\x13\x07"
                                       "create 1,1+3,3"},
        // Undo (Ctrl-_) after a motion and a deletion, and after Ctrl-G.
        Keys{"undo_after_a_motion_and_a_deletion", "create 1,1+3,3\x01\x0b\x1f"},
        Keys{"undo_after_ctrl_g", "create 1,1+3,3\x01\x0b\x07\x1f"},
        Keys{"undo_of_a_backspace_after_a_motion", "create 1,1+3,3\x02\x7f\x1f"}),
    Row_name<Keys>);

// What Tab shows under the line, the line itself left as it was.
TEST(Person, TabListsTheWordsThatMatchAndShowsACommandsForm) {
    REQUIRE_EDITING();
    Child child = Start_person({"NO_COLOR=1"});
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    const struct {
        const char *typed;
        const char *shown;
    } rows[] = {
        {"mo\t\t", "\r\nmoveright  moveleft\r\n"},
        {"\t\t", "\r\ncreate  moveright  moveleft  delete  help  exit\r\n"},
        {"create \t", "\r\ncreate x,y+l,h\r\n"},
        {"MoveLeft 3\t", "\r\nmoveleft x,y+p\r\n"},
        {"delete 1,1\x02\x02\t", "\r\ndelete x,y\r\n"},
    };
    for (const auto &row : rows) {
        child.output.clear();
        Send(child, std::string(row.typed));
        EXPECT_TRUE(Read_until_count(child, row.shown, 1, PATIENCE))
            << row.typed << ": " << testing::PrintToString(child.output);
        // readline draws the prompt and the line again under what it shows.
        EXPECT_TRUE(Read_until_count(child, PROMPT_LINE, 1, PATIENCE)) << row.typed;
        Send(child, "\x05\x15");
    }
    Expect_clean_exit(child);
}

TEST(Person, BytesAbove127AreKeptWhateverTheLocale) {
    REQUIRE_EDITING();
    // Dropping the two bytes of the e with an accent would leave a creation;
    // any other change shows in the line the editor draws.
    for (const char *locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
        Child child = Start_person({"NO_COLOR=1", locale});
        ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
        Send(child, "creat\xc3\xa9"
                    "e 1,1+3,3\r");
        EXPECT_TRUE(Read_until_count(child, "Invalid input", 1, PATIENCE)) << locale;
        // The editor shows them as they were typed, not as stand-ins.
        EXPECT_NE(child.output.find("creat\xc3\xa9"
                                    "e 1,1+3,3"),
                  std::string::npos)
            << locale << ": " << testing::PrintToString(child.output.substr(0, 200));
        Send(child, "exit\r");
        EXPECT_EQ(Finish(child).status, 0) << locale;
        EXPECT_EQ(child.output.find("X 1 X"), std::string::npos) << locale;
    }
}

TEST(Person, TheHistoryKeepsAOneCharacterLineAndNoBlankOne) {
    REQUIRE_EDITING();
    Child child = Start_person();
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    Send(child, "x\r");
    ASSERT_TRUE(Read_until_count(child, "Invalid input", 1, PATIENCE));
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE));
    Send(child, "   \r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 3, PATIENCE));
    // Up brings back "x", not the blank line: it is refused again.
    Send(child, "\x1b[A\r");
    EXPECT_TRUE(Read_until_count(child, "Invalid input", 2, PATIENCE)) << child.output;
    Expect_clean_exit(child);
}

} // namespace
