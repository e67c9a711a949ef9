/*
** rectworld at a person's terminal against keys and settings that once
** crashed it, hung it, leaked or ran a line nobody typed: the history walk
** with the user's history size, vi's keys, Ctrl-C in every state, searches
** left by odd bytes, and the signals that end it. The pty tests own what the
** bytes show; the sanitizer stage runs them with leak checking.
*/
#include "person.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// vi's keys, with an Esc read alone once 20 ms pass without another key:
// the rows split their keys after each Esc, so that it is read alone.
const std::string VI = "set editing-mode vi\nset keyseq-timeout 20\n";

// The refusal's first line, which a line nobody meant to run would bring.
const std::string REFUSED = "Invalid input";

// A session: the user's settings, then turns of keys, each with what the
// output must show after it (as Converse has it), or "" for a pause. After
// them the game is whole: the line is cancelled (a key, then Ctrl-C), the
// program neither crashed nor hung, still plays a creation, never showed
// `never` (a line nobody typed, say), leaks nothing and ends cleanly.
struct Session {
    const char *name;
    std::string inputrc;
    std::vector<Turn> turns;
    std::string never = REFUSED;
};

void PrintTo(const Session &session, std::ostream *out) {
    *out << session.name;
}

// `count` refused lines, each a word of its own, in one paste.
std::string Lines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "l" + std::to_string(i) + "\r";
    }
    return lines;
}

// `keys` a key at a time, each a turn of its own after a pause; a key of
// two bytes (Ctrl-X and what follows it) stays whole.
std::vector<Turn> Typed_apart(const std::string &keys) {
    std::vector<Turn> turns;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        const std::size_t size = keys[at] == '\x18' && at + 1 < keys.size() ? 2 : 1;
        turns.push_back(Turn{keys.substr(at, size), "", 0});
        at += size - 1;
    }
    return turns;
}

std::vector<Turn> Joined(std::vector<Turn> first, const std::vector<Turn> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string Repeated(const std::string &keys, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += keys;
    }
    return all;
}

// Sends `keys` with a pause after each Esc that no key sequence follows,
// so that readline reads it alone, as a person types it.
void Send_apart(Child &child, const std::string &keys) {
    std::size_t start = 0;
    for (std::size_t at = keys.find('\x1b'); at != std::string::npos;
         at = keys.find('\x1b', at + 1)) {
        if (at + 1 < keys.size() && keys[at + 1] != '[' && keys[at + 1] != 'O') {
            Send(child, keys.substr(start, at + 1 - start));
            usleep(100000);
            start = at + 1;
        }
    }
    Send(child, keys.substr(start));
}

class HostileKeys : public testing::TestWithParam<Session> {};

// How many lines the program has made ready to be typed: at the lines
// that scroll, prompts; on the screen, the last row handed over for a line,
// and the short prompts after a cancelled line.
std::size_t Lines_ready(const std::string &output, bool on_screen, unsigned short rows) {
    if (!on_screen) {
        return Occurrences(output, PROMPT_LINE);
    }
    return Occurrences(output, Line_start(rows) + "> ") + Occurrences(output, "^C\r\n> ");
}

// Reads until `count` lines have been made ready.
testing::AssertionResult Wait_for_lines_ready(Child &child, std::size_t count, bool on_screen,
                                              unsigned short rows) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (Lines_ready(child.output, on_screen, rows) < count) {
        if (Read_more(child, deadline) != Read::SOME) {
            return testing::AssertionFailure()
                   << count << " lines never made ready: " << testing::PrintToString(child.output);
        }
    }
    return testing::AssertionSuccess();
}

// Whether `output` never shows `never`. On the screen, the preview of a
// line before Enter may show it on the row above the line (`rows` - 1),
// where a line run never puts it: its messages go above that row.
testing::AssertionResult Never_shown(const std::string &output, const std::string &never,
                                     bool on_screen, unsigned short rows) {
    const std::string preview_row = "\033[" + std::to_string(rows - 1) + ";1H";
    for (std::size_t at = output.find(never); at != std::string::npos;
         at = output.find(never, at + 1)) {
        const std::size_t row = output.rfind(preview_row, at);
        const std::size_t other_move = output.rfind(";1H", at);
        const bool in_the_preview = on_screen && row != std::string::npos &&
                                    other_move == row + preview_row.size() - 3 &&
                                    at - row < preview_row.size() + 8;
        if (!in_the_preview) {
            return testing::AssertionFailure() << "shown at byte " << at;
        }
    }
    return testing::AssertionSuccess();
}

// Plays the session's keys, at the lines that scroll or on the screen,
// then checks that the game is whole.
void Play_hostile_session(const Session &session, bool on_screen) {
    constexpr unsigned short COLUMNS = 100;
    constexpr unsigned short ROWS = 30;
    Work_folder work;
    std::ofstream(work.path + "/inputrc") << session.inputrc;
    Launch_options options = on_screen
                                 ? Screen_options({"NO_COLOR=1", "LC_ALL=C.UTF-8"}, COLUMNS, ROWS)
                                 : Person_options({"NO_COLOR=1", "LC_ALL=C.UTF-8"}, COLUMNS, ROWS);
    options.environment.back() = "INPUTRC=" + work.path + "/inputrc";
    Child child = Launch(options);
    ASSERT_TRUE(Wait_for_lines_ready(child, 1, on_screen, ROWS));
    for (const Turn &turn : session.turns) {
        Send_apart(child, turn.keys);
        if (turn.text.empty()) {
            usleep(150000);
        } else if (turn.text == PROMPT_LINE) {
            ASSERT_TRUE(Wait_for_lines_ready(child, turn.count, on_screen, ROWS));
        } else {
            std::string text = turn.text;
            std::size_t count = turn.count;
            // On the screen a cancelled line's prompt after it is the short
            // one, and the preview of the line typed comes between the keys'
            // echo and the cancel, and after it.
            if (on_screen && text.ends_with(PROMPT_LINE)) {
                text = text.substr(0, text.size() - PROMPT_LINE.size()) + "> ";
                const std::size_t cancel = text.find("^C");
                text = cancel != std::string::npos ? text.substr(cancel) : text;
                count = count > 0 ? count : Occurrences(child.output, text) + 1;
            }
            ASSERT_TRUE(Converse(child, {{"", text, count}}));
        }
    }
    // A key first, so that the line is not empty; in vi's command keys, i
    // goes back to inserting, which the creation after it needs.
    const std::size_t ready = Lines_ready(child.output, on_screen, ROWS);
    Send(child, "i\x03");
    ASSERT_TRUE(Wait_for_lines_ready(child, ready + 1, on_screen, ROWS))
        << "Ctrl-C gave no fresh prompt";
    EXPECT_TRUE(Never_shown(child.output, session.never, on_screen, ROWS))
        << testing::PrintToString(child.output);
    Send(child, "create 1,1+3,3\r");
    ASSERT_TRUE(Wait_for_lines_ready(child, ready + 2, on_screen, ROWS));
    EXPECT_NE(child.output.find("X1X"), std::string::npos)
        << "the program no longer plays: " << testing::PrintToString(child.output);
    Expect_clean_exit(child);
    if (on_screen) {
        EXPECT_TRUE(Screen_left(child.output, ROWS));
    }
}

TEST_P(HostileKeys, LeaveTheGameWhole) {
    REQUIRE_EDITING();
    Play_hostile_session(GetParam(), false);
}

TEST_P(HostileKeys, LeaveTheScreenWhole) {
    REQUIRE_EDITING();
    Play_hostile_session(GetParam(), true);
}

// Each row's keys end where a prompt or the keys' echo shows they were read.
INSTANTIATE_TEST_SUITE_P(
    Rows, HostileKeys,
    testing::Values(
        // The history walk follows the history's size as the settings give it,
        // also when they are read again (Ctrl-X Ctrl-R) with the walk under way.
        Session{"history_size_0_read_again_mid_walk",
                "set history-size 0\n",
                {{"a\r", PROMPT_LINE, 2},
                 {"b\r", PROMPT_LINE, 3},
                 {"c\r", PROMPT_LINE, 4},
                 {"\x1b[A\x1b[A\x18\x12\x1b[B\x1b[A\x1b[B", ""}},
                "never shown"},
        Session{"history_larger_than_500",
                "set history-size 100000\n",
                {{"\x18\x12" + Lines(600), PROMPT_LINE, 601},
                 {Repeated("\x1b[A", 560) + "x\x1b[B\x1b[A\x1b<\x1b>", ""}},
                "never shown"},
        Session{"history_without_a_size",
                "set history-size -1\n",
                {{Lines(600), PROMPT_LINE, 601}, {Repeated("\x1b[A", 560) + "x\x1b[B", ""}},
                "never shown"},
        // vi's operators after a count take only a motion.
        Session{"vi_redo_as_a_motion",
                VI,
                {{"abc def\x1b"
                  "0dwd3.",
                  ""}}},
        Session{"vi_yank_redo_as_a_motion",
                VI,
                {{"abc def\x1b"
                  "0ywy3.",
                  ""}}},
        Session{"vi_change_redo_as_a_motion",
                VI,
                {{"abc def\x1b"
                  "0cw\x1b"
                  "c3.",
                  ""}}},
        Session{"vi_count_then_x_then_word_motions",
                VI,
                {{"abc\x1b"
                  "d2x\x1b[1;5Cfz0w",
                  ""}}},
        Session{"vi_yank_count_then_capital_x",
                VI,
                {{"abc\x1b"
                  "y2Xfz",
                  ""}}},
        Session{"vi_operator_then_another",
                VI,
                {{"abc\x1b"
                  "c1s",
                  ""}},
                "vidomove"},
        Session{"vi_delete_then_d_after_a_count",
                VI,
                {{"abc\x1b"
                  "d1d",
                  ""}}},
        // A key sequence nothing is bound to inserts nothing in vi's keys either.
        Session{"vi_f12_in_insert_keys",
                VI,
                {{"abcdef\x1b"
                  "0i\x1b[24~\x1b[3~\r",
                  PROMPT_LINE, 2}},
                "ABCDEF"},
        // Kills in vi's keys lose nothing of the kill ring.
        Session{"vi_kills_in_a_row",
                VI,
                {{"abc def ghi\x17\x17\x1b"
                  "0xxdw.~~",
                  ""}}},
        Session{"vi_change_the_line_then_redo",
                VI,
                {{"abc\x1b"
                  "cc\x1b"
                  "j.",
                  ""}}},
        // Ctrl-C cancels the line in every state: after a prefix key, in a
        // character search, in vi's pending commands.
        Session{"ctrl_c_after_ctrl_x", "", {{"ab\x18\x03", "ab^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_after_escape", "", {{"ab\x1b\x03", "ab^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_in_a_character_search", "", {{"ab\x1d\x03", "^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_in_a_backward_character_search",
                "",
                {{"ab\x1b\x1d\x03", "^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_after_an_argument",
                "",
                {{"ab\x1b"
                  "3\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_in_a_quoted_insert", "", {{"ab\x16\x03", "^C\r\n" + PROMPT_LINE}}},
        Session{"ctrl_c_after_a_bound_prefix",
                "\"\\C-xm\": \"create 1,1+3,3\"\n",
                {{"ab\x18\x03", "ab^C\r\n" + PROMPT_LINE}}},
        Session{"vi_ctrl_c_with_d_pending",
                VI,
                {{"abc\x1b"
                  "d\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        Session{"vi_ctrl_c_with_c_pending",
                VI,
                {{"abc\x1b"
                  "c\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        Session{"vi_ctrl_c_with_r_pending",
                VI,
                {{"abc\x1b"
                  "rx\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        // While readline's vi keys can lose memory or hang, vi is refused,
        // once, and emacs's keys are used: the rows above play vi's keys on them.
        Session{"vi_is_refused_aloud",
                VI,
                {{"", "(vi's keys are not offered: readline's vi mode can lose memory or hang)", 1},
                 {"\x18\x12", ""}}},
        Session{"vi_ctrl_c_with_m_pending",
                VI,
                {{"abc\x1b"
                  "m\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        Session{"vi_ctrl_c_with_f_pending",
                VI,
                {{"abc\x1b"
                  "f\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        Session{"vi_ctrl_c_with_a_count",
                VI,
                {{"abc\x1b"
                  "d3\x03",
                  "^C\r\n" + PROMPT_LINE}}},
        // Searches left by Ctrl-C leak nothing; a byte that is no character
        // is dropped from a search and stays out of the line.
        Session{"alt_p_search_left_by_ctrl_c",
                "",
                {{"create 1,1+3,3\r", PROMPT_LINE, 2},
                 {"\x1bp"
                  "cre\x03",
                  PROMPT_LINE, 3}},
                "never shown"},
        Session{"vi_search_left_by_ctrl_c",
                VI,
                {{"create 1,1+3,3\r", PROMPT_LINE, 2}, {"\x1b/cre\x03", PROMPT_LINE, 3}},
                "never shown"},
        // (A byte left in the line would make the move's distance a surplus.)
        Session{"a_byte_of_no_character_in_a_search",
                "",
                {{"create 1,1+3,3\r", "X1X", 1}, {"moveright 1,1+3\x12\xff\x07\r", PROMPT_LINE, 3}},
                "more arguments than the necessary"},
        // Alt-. puts in the last word of the line before, and again of the
        // line before that (readline's own once read past a line's end).
        Session{"alt_dot_yanks_the_last_word",
                "",
                {{"x 1,1+3,3\r", PROMPT_LINE, 2},
                 {"y 9,9\r", PROMPT_LINE, 3},
                 {"create \x1b.\x1b.\r", "X1X", 1}},
                "never shown"},
        Session{"alt_ctrl_y_yanks_the_first_argument",
                "",
                {{"x 1,1+3,3\r", PROMPT_LINE, 2}, {"create \x1b\x19\r", "X1X", 1}},
                "never shown"},
        // Alt-0 Alt-Ctrl-Y puts in the line before's word 0.
        Session{"alt_0_alt_ctrl_y_yanks_word_0",
                "",
                {{"create x\r", PROMPT_LINE, 2},
                 {"\x1b"
                  "0\x1b\x19 1,1+3,3\r",
                  "X1X", 1}},
                "never shown"},
        // A keyboard macro played 20 times at once (readline's own nested
        // 20 levels, complained on standard error and lost memory).
        Session{"a_keyboard_macro_played_twenty_times",
                "",
                {{"\x18(ab\x18)\x1b"
                  "20\x18"
                  "e",
                  ""}},
                "never shown"},
        // Ctrl-X e plays the last macro once, and so it does after a count
        // below 1, which readline would take for billions of plays. The
        // macro is typed a key at a time: readline 8.2 records only the
        // first of keys typed in one burst.
        Session{"ctrl_x_e_plays_the_macro_once", "",
                Joined(Typed_apart("\x18(1,1+3,3\x18)"), {{"\x15"
                                                           "create \x18"
                                                           "e\r",
                                                           "X1X", 1}})},
        Session{"a_count_of_0_plays_the_macro_once", "",
                Joined(Typed_apart("\x18(1,1+3,3\x18)"), {{"\x15"
                                                           "create \x1b"
                                                           "0\x18"
                                                           "e\r",
                                                           "X1X", 1}})},
        Session{"ending_a_keyboard_macro_plays_it_no_more",
                "",
                {{"\x18(create 1,1+3,3\x18)\r", "X1X", 1}}},
        Session{"a_keyboard_macro_ended_with_a_negative_count",
                "",
                {{"\x18(ab\x1b-\x18)", ""},
                 {"\x1b-\x18"
                  "e",
                  ""}},
                "never shown"},
        Session{"a_keyboard_macro_ended_with_a_count_of_88",
                "",
                {{"\x18(ab\x1b"
                  "88\x18)",
                  ""}},
                "never shown"},
        // An unbound sequence goes into the line as it came, up to 63
        // bytes: the rest of its numbers are dropped.
        Session{"an_unbound_sequence_of_73_bytes_goes_in_cut_to_63",
                "",
                {{"delete 5,5\x1b[" + std::string(70, '9') + "m\r", PROMPT_LINE, 2}},
                "[" + std::string(62, '9')},
        // A byte that breaks a character off goes into the line as it came,
        // drawn at once, though the key after it is a NUL.
        Session{
            "a_broken_character_then_a_nul",
            "",
            {{std::string("delete 5,5\xc3\0", 12), "delete 5,5\xc3", 1}, {"\r", PROMPT_LINE, 2}}},
        // Ctrl-C after a prefix key gives up at most eight keys deep: a
        // binding that nine more Ctrl-G would end never runs, and the line
        // is cancelled at the next key. (Under Ctrl-X, readline 8.2 would
        // lose the binding's maps when a key breaks the sequence, as its
        // own Ctrl-X Ctrl-G is then the key's shadow.)
        Session{"ctrl_c_gives_up_eight_keys_deep",
                "set keyseq-timeout 0\n\"\\C-t" + Repeated("\\C-g", 9) +
                    "\": \"create 50,1+3,3\\r\"\n",
                {{"\x14", ""}, {"\x03", ""}, {"x", PROMPT_LINE, 2}},
                "create 50,1+3,3"},
        // A NUL in a search is no character: the keys after it still reach
        // the search (Alt-P's took it for the start of one, and read the
        // next 15 keys into it) and the line it finds still runs.
        Session{"a_nul_in_a_search_of_earlier_lines",
                "",
                {{"create 1,1+3,3\r", "X1X", 1},
                 {std::string("\x1bp\0", 3) + "1,1+3\r\r", Words(OVERLAP), 1},
                 {"delete 70,1\r", Words(NOT_FOUND), 1},
                 {std::string("\x12\0", 2) + "1,1+3\r\r", Words(OVERLAP), 2}}},
        // Every completing command is the program's own, wherever it is bound.
        Session{"delete_char_or_list_completes_at_the_end",
                "\"\\C-d\": delete-char-or-list\n",
                {{"c\x04"
                  "1,1+3,3\r",
                  "X1X", 1}}},
        Session{"old_menu_complete_completes_a_command_word",
                "\"\\C-xm\": old-menu-complete\n",
                {{"\x18m"
                  "cr\x18m"
                  "1,1+3,3\r",
                  "X1X", 1}}},
        // A line of settings too long to be one is not read, and said so once.
        Session{"a_setting_too_long_to_read",
                "set bell-style " + std::string(100000, 'x') + "\n",
                {{"\x18\x12", ""}},
                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"}),
    Row_name<Session>);

// Ctrl-C, typed or as SIGINT, in the states a line can be in: first it
// cancels what is begun (a prefix key, half a key sequence, a search), then
// at the empty prompt it says how to leave, then it ends the run.
struct Interrupts {
    const char *name;
    std::string keys; // typed first, or "" for none
    bool signal;      // the first interrupt a SIGINT, not a key
};

void PrintTo(const Interrupts &row, std::ostream *out) {
    *out << row.name;
}

class CtrlCInEveryState : public testing::TestWithParam<Interrupts> {};

TEST_P(CtrlCInEveryState, CancelsThenHintsThenEnds) {
    REQUIRE_EDITING();
    const Interrupts &row = GetParam();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    if (!row.keys.empty()) {
        Send(child, row.keys);
        usleep(200000);
    }
    if (row.signal) {
        kill(child.pid, SIGINT);
    } else {
        Send(child, "\x03");
    }
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 2, PATIENCE))
        << testing::PrintToString(child.output);
    usleep(100000);
    Read_more(child, std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    // What was begun is cancelled, without the hint.
    EXPECT_EQ(Occurrences(child.output, LEAVING_HINT), row.keys.empty() ? 1u : 0u)
        << testing::PrintToString(child.output);
    if (!row.keys.empty()) {
        ASSERT_TRUE(Converse(child, {{"\x03", LEAVING_HINT, 1}}));
    }
    Send(child, "\x03");
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    EXPECT_EQ(Finish(child).status, 128 + SIGINT);
}

INSTANTIATE_TEST_SUITE_P(States, CtrlCInEveryState,
                         testing::Values(Interrupts{"at_an_empty_prompt", "", false},
                                         Interrupts{"sigint_at_an_empty_prompt", "", true},
                                         Interrupts{"after_ctrl_x", "\x18", false},
                                         Interrupts{"after_half_a_key_sequence", "abc\x1b[9",
                                                    false},
                                         Interrupts{"sigint_in_a_search",
                                                    "\x12"
                                                    "cr",
                                                    true},
                                         Interrupts{"sigint_after_a_prefix_key", "\x18", true}),
                         Row_name<Interrupts>);

// Where waiting for a key fails (no file may be polled any more), the run
// ends as a failed read does, rather than spinning.
TEST(Events, AWaitForAKeyThatFailsEndsTheRun) {
    REQUIRE_EDITING();
    Child child;
    // The leak check of a sanitized build, which needs files of its own at
    // the end, has none here.
    ASSERT_TRUE(Start_at_prompt(child, {"NO_COLOR=1", "ASAN_OPTIONS=detect_leaks=0"}));
    const rlimit none{0, 0};
    ASSERT_EQ(prlimit(child.pid, RLIMIT_NOFILE, &none, nullptr), 0);
    Send(child, "x");
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    Read read;
    do {
        read = Read_more(child, deadline);
    } while (read == Read::SOME);
    if (read != Read::END) {
        kill(child.pid, SIGKILL);
        ADD_FAILURE() << "the run goes on waiting for keys it cannot wait for";
    }
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 1);
    // A build that measures coverage cannot write its counts at the end
    // either, and says so: those lines are the build's, not the program's.
    std::string errors;
    std::istringstream lines(ending.errors);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("profiling:")) {
            errors += line + "\n";
        }
    }
    EXPECT_EQ(errors, "rectworld: error reading standard input: Invalid argument\n");
}

// Two Ctrl-C at an empty prompt end the run, however they arrive.
TEST(CtrlC, TwoInOneWriteEndTheRun) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    Send(child, "\x03\x03");
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    EXPECT_NE(child.output.find(LEAVING_HINT), std::string::npos);
    EXPECT_EQ(Finish(child).status, 128 + SIGINT);
}

TEST(Settings, ALineTooLongToReadIsToldOfOnce) {
    REQUIRE_EDITING();
    Work_folder work;
    std::ofstream(work.path + "/inputrc")
        << "set bell-style " << std::string(10000, 'x') << "\n\"\\C-t\": \"create 1,1+3,3\"\n";
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.environment.back() = "INPUTRC=" + work.path + "/inputrc";
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, PATIENCE));
    // Read again; the line after it still applies.
    ASSERT_TRUE(Play(child, "\x18\x12\x14\r"));
    EXPECT_NE(child.output.find("X 1 X"), std::string::npos) << child.output;
    EXPECT_EQ(Occurrences(child.output, "(a line of more than 4096 bytes in the readline settings "
                                        "is not read)"),
              1u)
        << testing::PrintToString(child.output);
    Expect_clean_exit(child);
}

// Keys typed while the program prints, its output blocked, reach the editor
// as typed: no line editing of the terminal's acts on them between lines.
TEST(TypedAhead, KeysTypedWhileTheProgramPrintsAreTheKeysTyped) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    // Pictures enough to fill what the terminal holds, none read yet.
    Send(child, Repeated("create 1,1+3,3\rdelete 1,1\r", 40));
    usleep(200000);
    // Left, then Backspace: "33" becomes "3"; Ctrl-W twice erases both words
    // (the terminal's own would stop at the comma).
    Send(child, "create 5,1+3,33\x1b[D\x7f\r"
                "create 9,9\x17\x17"
                "create 20,1+3,3\r");
    ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 83, 4 * PATIENCE)) << child.output.size();
    const std::string last = child.output.substr(child.output.rfind("delete 1,1"));
    EXPECT_EQ(last.find(REFUSED), std::string::npos) << testing::PrintToString(last);
    EXPECT_NE(last.find("X 1 X"), std::string::npos) << testing::PrintToString(last);
    Expect_clean_exit(child);
}

struct Ending_signal {
    const char *name;
    int number;
};

void PrintTo(const Ending_signal &signal, std::ostream *out) {
    *out << signal.name;
}

class EndingSignals : public testing::TestWithParam<Ending_signal> {};

// Every signal that ends the program gives the terminal back first.
TEST_P(EndingSignals, GiveTheTerminalBackThenEndTheRun) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_with_half_a_line(child));
    kill(child.pid, GetParam().number);
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    EXPECT_TRUE(child.output.ends_with("\x1b[0m\r\r\n")) << testing::PrintToString(child.output);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 128 + GetParam().number);
    EXPECT_EQ(ending.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sent, EndingSignals,
    testing::Values(Ending_signal{"usr1", SIGUSR1}, Ending_signal{"usr2", SIGUSR2},
                    Ending_signal{"alrm", SIGALRM}, Ending_signal{"xcpu", SIGXCPU},
                    Ending_signal{"vtalrm", SIGVTALRM}, Ending_signal{"rt_35", 35},
                    Ending_signal{"abrt", SIGABRT}),
    Row_name<Ending_signal>);

// Under valgrind at a terminal: the start (the keymaps read whole), searches
// left in every way, a history walk, completion and the settings read again,
// in the user's locale and in the C locale, where readline's search once read
// memory it had not set. Any error or byte lost fails the run.
// A locale and the name of its row.
struct Locale {
    const char *name;
    const char *setting;
};

void PrintTo(const Locale &locale, std::ostream *out) {
    *out << locale.name;
}

class UnderValgrind : public testing::TestWithParam<Locale> {};

TEST_P(UnderValgrind, ASessionLosesNothingAndReadsNothingUnset) {
    REQUIRE_EDITING();
    if (*RECTWORLD_VALGRIND == '\0') {
        GTEST_SKIP() << "no valgrind for this build";
    }
    Launch_options options = Person_options({"NO_COLOR=1", GetParam().setting});
    options.ignore_sighup = true;
    Under_valgrind(options, RECTWORLD_VALGRIND);
    Child child = Launch(options);
    ASSERT_TRUE(Read_until(child, PROMPT_LINE, 20 * PATIENCE)) << "no prompt under valgrind";
    ASSERT_TRUE(Converse(child, {{"create 1,1+3,3\r", PROMPT_LINE, 2},
                                 {"\x1bp"
                                  "cr\x03",
                                  PROMPT_LINE, 3},
                                 {"\x12"
                                  "cr\x07\x15",
                                  ""},
                                 {"\x12"
                                  "cr\x1b[C\x15",
                                  ""},
                                 {"\x1b[Ax\x1b[B\x1b[A\x15", ""},
                                 {"mo\t\t\x15\x18\x12", ""},
                                 {"\x1bp"
                                  "cre\x07\x07",
                                  ""},
                                 // Alt-P given up by erasing its text, and
                                 // one from a line typed before it, whose
                                 // Enter finds the line the next Enter runs.
                                 {"\x1bp"
                                  "a\x7f\x7f\x15",
                                  ""},
                                 {"abc\x1bp"
                                  "cre\r\r",
                                  Words(OVERLAP), 1}}));
    // A search left open when the terminal hangs up, with SIGHUP ignored
    // so that the program ends by its own way out, the failed read.
    Send(child, "\x1bp"
                "cr");
    usleep(500000);
    Hang_up(child);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 1) << ending.errors;
    EXPECT_EQ(ending.errors, "rectworld: error reading standard input: Input/output error\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, UnderValgrind,
                         testing::Values(Locale{"utf8", "LC_ALL=C.UTF-8"}, Locale{"c", "LC_ALL=C"}),
                         Row_name<Locale>);

// The screen under valgrind: turns that grow the view, the help over the
// world, Tab's list, PgUp, resizes to a window too small and back, Ctrl-L,
// and exit, which prints the last world as lines. Any error or byte lost
// fails the run.
TEST(UnderValgrind, TheScreenLosesNothingAndReadsNothingUnset) {
    REQUIRE_EDITING();
    if (*RECTWORLD_VALGRIND == '\0') {
        GTEST_SKIP() << "no valgrind for this build";
    }
    Launch_options options = Screen_options({"LC_ALL=C.UTF-8"}, 80, 24);
    Under_valgrind(options, RECTWORLD_VALGRIND);
    Child child = Launch(options);
    const std::string ready = Line_start(24) + "> ";
    ASSERT_TRUE(Read_until_count(child, ready, 1, 20 * PATIENCE)) << "no screen under valgrind";
    for (const char *line : {"create 1,21+5,5\r", "create 1,21+5,5\r", "create 1,21+5,5\r",
                             "create 1,21+5,5\r", "create 1,20+5,3\r", "bogus\r"}) {
        const std::size_t before = Occurrences(child.output, ready);
        Send(child, line);
        ASSERT_TRUE(Read_until_count(child, ready, before + 1, 20 * PATIENCE)) << line;
    }
    Send(child, "mo\t\t\x1b[5~\x15");
    usleep(300000);
    // Pointing: a hover, a drag and its undo, a right click, the wheel, a
    // Shift+arrow, and a report cut off.
    for (const char *pointed : {"\x1b[<35;10;5M", "\x1b[<0;40;10M", "\x1b[<32;44;8M",
                                "\x1b[<0;44;8m\x1f", "\x1b[<2;3;15M", "\x1b[<65;3;15M",
                                "\x15"
                                "delete \x1b[1;2C",
                                "\x1b[<0;4", "\x15"}) {
        Send(child, pointed);
        usleep(200000);
    }
    Resize(child, 8, 30);
    usleep(300000);
    Resize(child, 24, 80);
    usleep(300000);
    Send(child, "cr\x0c\x15"
                "exit\r");
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0) << ending.errors;
    EXPECT_EQ(ending.errors, "");
    EXPECT_TRUE(Screen_left(child.output, 24));
}

// ---- Events of the terminal and the process ----

TEST(Events, AHangUpAtItsDefaultEndsTheRunAsSighupDoes) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_with_half_a_line(child));
    Hang_up(child);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 128 + SIGHUP);
    EXPECT_EQ(ending.errors, "");
}

// An idle prompt waits for a key: it takes next to no processor time.
TEST(Events, AnIdlePromptUsesNoProcessorTime) {
    REQUIRE_EDITING();
    Child child;
    ASSERT_TRUE(Start_at_prompt(child));
    const long before = Cpu_ticks(child.pid);
    usleep(2000000);
    // Ticks are hundredths of a second: 5 is 2.5% of the two seconds.
    EXPECT_LT(Cpu_ticks(child.pid) - before, 5);
    Expect_clean_exit(child);
}

// Standard output a second terminal, which hangs up: the next picture's
// write fails, and that is told with status 1.
TEST(Events, AnOutputTerminalThatHangsUpIsAWriteError) {
    REQUIRE_EDITING();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    // The program must hold no master of its own, or it never hangs up.
    ASSERT_EQ(fcntl(master, F_SETFD, FD_CLOEXEC), 0);
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.output = Stream::GIVEN;
    options.output_fd = slave;
    Child child = Launch(options);
    close(slave);
    // The first prompt comes on the second terminal.
    std::string shown;
    for (int tries = 0; tries < 200 && shown.find(PROMPT_LINE) == std::string::npos; ++tries) {
        char bytes[4096];
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 20) > 0) {
            const ssize_t got = read(master, bytes, sizeof bytes);
            if (got > 0) {
                shown.append(bytes, static_cast<std::size_t>(got));
            }
        }
    }
    ASSERT_NE(shown.find(PROMPT_LINE), std::string::npos) << testing::PrintToString(shown);
    close(master);
    Send(child, "create 1,1+3,3\r");
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.errors, "rectworld: write error: Input/output error\n");
}

} // namespace
