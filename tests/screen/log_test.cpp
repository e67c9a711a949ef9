/*
** The screen's messages: a line's text with its control characters shown
** as readline shows them; a turn's lines from its records, their kinds as
** looks, blank ones left out, the help wrapped as printed; the ring that
** keeps the newest; lines wrapped at spaces.
*/
#include "screen/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

std::string Text(const Screen_line &line) {
    return std::string(line.text, static_cast<std::size_t>(line.size));
}

// A letter a character: p plain, d dim, r refusal, w warning.
std::string Looks(const Screen_line &line) {
    std::string looks;
    for (int at = 0; at < line.size; ++at) {
        const Look look = line.looks[at];
        looks += look == LOOK_DIM       ? 'd'
                 : look == LOOK_REFUSAL ? 'r'
                 : look == LOOK_WARNING ? 'w'
                 : look == LOOK_PLAIN   ? 'p'
                                        : '?';
    }
    return looks;
}

Screen_line Line_of(const std::string &text, Look look = LOOK_PLAIN) {
    Screen_line line{};
    Add_text(&line, text, look);
    return line;
}

// Records of a turn, each of a kind.
Said_kept Kept(std::initializer_list<std::pair<Message_kind, const char *>> records) {
    Said_kept kept{};
    for (const auto &[kind, text] : records) {
        Keep_said(&kept, kind, text);
    }
    return kept;
}

// A typed line may hold control characters and escapes: none reaches the
// terminal as such, each is shown as readline shows it in the line.
TEST(Log, ALineShowsControlCharactersInTheirCaretForms) {
    const Screen_line line = Line_of("a\033[2Jb\tc\001\177!", LOOK_DIM);
    EXPECT_EQ(Text(line), "a^[[2Jb c^A^?!");
    EXPECT_EQ(Looks(line), std::string(14, 'd'));
}

TEST(Log, ALineLongerThanItsRoomIsCut) {
    EXPECT_EQ(Line_of(std::string(SCREEN_LINE_SIZE + 10, 'a')).size, SCREEN_LINE_SIZE);
    // A caret form cut at the edge keeps the room's end.
    EXPECT_EQ(Line_of(std::string(SCREEN_LINE_SIZE - 1, 'a') + "\033").size, SCREEN_LINE_SIZE);
}

// The records' kinds are their looks where there are colours; plain
// otherwise; blank lines are left out.
TEST(Log, ATurnIsItsCommandAndEveryLineItSaidThatIsNotBlank) {
    static Screen_log log{};
    const Screen_line command = Line_of("> delete 5,5");
    const Said_kept said = Kept({{REFUSAL_MESSAGE, "\nRectangle not found\n  \n"},
                                 {WARNING_MESSAGE, "-> w\n"},
                                 {MEMORY_MESSAGE, "no memory"},
                                 {HELP_MESSAGE, "second\n"}});
    Log_turn(&log, &command, said, true, 0);
    EXPECT_EQ(log.count, 5);
    EXPECT_EQ(log.last_turn, 5);
    EXPECT_EQ(Text(*Log_back(&log, 4)), "> delete 5,5");
    EXPECT_EQ(Text(*Log_back(&log, 3)), "Rectangle not found");
    EXPECT_EQ(Looks(*Log_back(&log, 3)), std::string(19, 'r'));
    EXPECT_EQ(Looks(*Log_back(&log, 2)), "wwww");
    EXPECT_EQ(Looks(*Log_back(&log, 1)), std::string(9, 'r'));
    EXPECT_EQ(Looks(*Log_back(&log, 0)), "pppppp");
    // Without colours every look is plain.
    Log_turn(&log, nullptr, Kept({{REFUSAL_MESSAGE, "\nno\n"}}), false, 0);
    EXPECT_EQ(Looks(*Log_back(&log, 0)), "pp");
    // A turn that says nothing keeps the last turn's lines as they were.
    Log_turn(&log, nullptr, Kept({{REFUSAL_MESSAGE, "\n\n"}}), true, 0);
    EXPECT_EQ(log.last_turn, 1);
}

// The help's lines are wrapped as the lines print them, each continued line
// indented.
TEST(Log, TheHelpIsWrappedAsItIsPrinted) {
    static Screen_log log{};
    Log_turn(&log, nullptr, Kept({{HELP_MESSAGE, "-> create x,y - makes a box\n-> exit\n"}}), false,
             20);
    EXPECT_EQ(log.count, 3);
    EXPECT_EQ(Text(*Log_back(&log, 2)), "-> create x,y -");
    EXPECT_EQ(Text(*Log_back(&log, 1)), "   makes a box");
    EXPECT_EQ(Text(*Log_back(&log, 0)), "-> exit");
}

TEST(Log, TheRingKeepsTheNewestLines) {
    static Screen_log log{};
    for (int turn = 0; turn < SCREEN_LOG_LINES + 5; ++turn) {
        const std::string said = "line " + std::to_string(turn) + "\n";
        Log_turn(&log, nullptr, Kept({{REFUSAL_MESSAGE, said.c_str()}}), false, 0);
    }
    EXPECT_EQ(log.count, SCREEN_LOG_LINES);
    EXPECT_EQ(Text(*Log_back(&log, 0)), "line " + std::to_string(SCREEN_LOG_LINES + 4));
    EXPECT_EQ(Text(*Log_back(&log, SCREEN_LOG_LINES - 1)), "line 5");
}

TEST(Log, ALineWrapsAtSpacesAndAWordLongerThanARowAtTheEdge) {
    const Screen_line words = Line_of("aaa bbb ccc");
    const Screen_line word = Line_of("abcdefghij");
    EXPECT_EQ(Line_rows(&words, 7), 2);
    EXPECT_EQ(Line_rows(&words, 11), 1);
    EXPECT_EQ(Line_rows(&word, 4), 3);
    // A space before a word longer than a row does not make an empty row.
    const Screen_line spaced = Line_of(" abcdefghij");
    EXPECT_EQ(Line_rows(&spaced, 4), 3);
}

} // namespace
