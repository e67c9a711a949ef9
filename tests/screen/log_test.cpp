/*
** The screen's messages: a line taken from what the program printed, its
** colours read back as looks; a turn's lines, blank ones left out; the ring
** that keeps the newest; lines wrapped at spaces.
*/
#include "screen/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

Screen_line Line_of(const std::string &printed) {
    Screen_line line{};
    Look look = LOOK_PLAIN;
    Add_to_line(&line, printed.data(), printed.data() + printed.size(), &look);
    return line;
}

TEST(Log, ALineKeepsItsCharactersAndReadsTheProgramsColoursAsLooks) {
    const Screen_line line =
        Line_of("a\033[1;31mno\033[0m \033[1;33mw\033[0m\033[2mh\033[0m\033[7mx\033[0m\tz\001!");
    EXPECT_EQ(Text(line), "ano whx z!");
    EXPECT_EQ(Looks(line), "prrpwdpppp");
}

TEST(Log, AnEscapeCutShortIsDroppedAndLeavesTheLookAsItWas) {
    Screen_line line{};
    Look look = LOOK_REFUSAL;
    const char printed[] = "ab\033[1;3";
    Add_to_line(&line, printed, printed + sizeof printed - 1, &look);
    EXPECT_EQ(Text(line), "ab");
    EXPECT_EQ(look, LOOK_REFUSAL);
}

TEST(Log, ALineLongerThanItsRoomIsCut) {
    const Screen_line line = Line_of(std::string(SCREEN_LINE_SIZE + 10, 'a'));
    EXPECT_EQ(line.size, SCREEN_LINE_SIZE);
}

TEST(Log, ATurnIsItsCommandAndEveryLineItSaidThatIsNotBlank) {
    static Screen_log log{};
    const Screen_line command = Line_of("> delete 5,5");
    const char said[] = "\n\033[1;31mRectangle not found\033[0m\n  \n\nsecond\n";
    Log_turn(&log, &command, said, sizeof said - 1);
    EXPECT_EQ(log.count, 3);
    EXPECT_EQ(log.last_turn, 3);
    EXPECT_EQ(Text(*Log_back(&log, 2)), "> delete 5,5");
    EXPECT_EQ(Text(*Log_back(&log, 1)), "Rectangle not found");
    EXPECT_EQ(Looks(*Log_back(&log, 1)), std::string(19, 'r'));
    EXPECT_EQ(Text(*Log_back(&log, 0)), "second");
    // A turn that says nothing keeps the last turn's lines as they were.
    Log_turn(&log, nullptr, "\n\n", 2);
    EXPECT_EQ(log.last_turn, 3);
}

TEST(Log, TheRingKeepsTheNewestLines) {
    static Screen_log log{};
    for (int turn = 0; turn < SCREEN_LOG_LINES + 5; ++turn) {
        const std::string said = "line " + std::to_string(turn) + "\n";
        Log_turn(&log, nullptr, said.data(), said.size());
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
