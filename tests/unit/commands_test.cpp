/*
** The commands' table and the one reading of a line. Every command of the
** table has a row here that plays it through the reader and the turn, so a
** command added to the table without its play fails the row that names it.
** The reading: for whole and half-typed lines, the command, each field's
** place, the refused field, and whether the line is accepted, can still be,
** or cannot be whatever follows.
*/
#include "capture.h"
#include "row_name.h"
#include "world_fixture.h"

#include "aux.h"
#include "command_reader.h"
#include "commands.h"
#include "draw_rectangle.h"
#include "line_reading.h"
#include "save_rectangle_coordinates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A command of the table: a line of it, typed into a world of one
// rectangle, id 1, at 10,1+4,3, what the turn says (its messages, the
// picture aside), and the world's rectangles after the turn (id@x,y+l,h,
// head first; ? for a new rectangle's id). Each command that the world plays
// has a row it plays and a row it refuses, so that a command the world
// ignores, plays silently or refuses without a word fails its rows. Help
// and exit change nothing and are answered by the reader.
struct Played {
    const char *word;
    const char *line;
    std::string says;
    const char *after;
};

const Played PLAYED[] = {
    {"create", "create 20,9+3,3", "", "?@20,1+3,3 1@10,1+4,3"},
    {"create", "create 14,9+3,3", Warning(0, 1, "left"), "?@14,1+3,3 1@10,1+4,3"},
    {"create", "create 11,2+3,3", OVERLAP, "1@10,1+4,3"},
    {"moveright", "moveright 11,2+5", "", "1@15,1+4,3"},
    {"moveright", "moveright 11,2+70", Refused_move(1, 70, "right"), "1@10,1+4,3"},
    {"moveleft", "moveleft 11,2+5", "", "1@5,1+4,3"},
    {"moveleft", "moveleft 30,2+5", NOT_FOUND, "1@10,1+4,3"},
    {"delete", "delete 12,3", "", ""},
    {"delete", "delete 14,3", NOT_FOUND, "1@10,1+4,3"},
    {"help", "help", "", "1@10,1+4,3"},
    {"exit", "exit", "", "1@10,1+4,3"},
};

class Commands : public World {};

// The list's rectangles, head first; a new one's id, drawn at random, as ?.
std::string Shapes(const Rect *head) {
    std::string shapes;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        shapes += shapes.empty() ? "" : " ";
        shapes += std::string(r->id == 1 ? "1" : "?") + "@" + std::to_string(r->x) + "," +
                  std::to_string(r->y) + "+" + std::to_string(r->l) + "," + std::to_string(r->h);
    }
    return shapes;
}

// What a turn says, the new rectangle's id (drawn at random) written as 0.
std::string Said_with_new_id(std::string said, const Rect *head) {
    for (const Rect *r = head; r != nullptr; r = r->next) {
        const std::string id = "rectangle " + std::to_string(r->id) + " ";
        const std::size_t at = said.find(id);
        if (r->id != 1 && at != std::string::npos) {
            said.replace(at, id.size(), "rectangle 0 ");
        }
    }
    return said;
}

TEST_F(Commands, EveryCommandOfTheTableIsPlayedAsItsRowsSay) {
    for (const Command &command : COMMANDS) {
        int rows = 0;
        bool changes_the_world = false;
        bool refused_in_words = false;
        for (const Played &row : PLAYED) {
            if (std::string(row.word) != command.word) {
                continue;
            }
            ++rows;
            SCOPED_TRACE(row.line);
            list = Free_all_rect(list);
            Place(10, 1, 4, 3, 1);
            Coordinate read{};
            std::string line = row.line;
            int verdict = -1;
            Output_of([&] { verdict = Command_verify(line.data(), &read); });
            ASSERT_EQ(verdict, 0);
            if (command.action == '\0') {
                EXPECT_EQ(line, command.word);
            } else {
                EXPECT_EQ(read.action, command.action);
                const std::string before = Shapes(list);
                bool changed = false;
                const std::string said =
                    Output_of([&] { list = Play_command(list, &read, &changed); });
                EXPECT_EQ(Said_with_new_id(said, list), row.says);
                EXPECT_EQ(changed, Shapes(list) != before);
                changes_the_world = changes_the_world || changed;
                refused_in_words = refused_in_words || (!changed && !said.empty());
            }
            EXPECT_EQ(Shapes(list), row.after);
        }
        EXPECT_GE(rows, 1) << "no row plays the command " << command.word;
        if (command.action != '\0') {
            EXPECT_TRUE(changes_the_world) << "no row of " << command.word << " changes the world";
            EXPECT_TRUE(refused_in_words) << "no row of " << command.word << " is refused";
        }
    }
}

// The help is each row's line, as the program prints it.
TEST(CommandTable, TheHelpTextIsEveryRowsLineAsTheProgramPrintsIt) {
    EXPECT_EQ(Output_of([] { Print_commands(); }), HELP_TEXT);
}

// ---- The reading ----

// A line and what its reading says: the verdict, the command's word (""
// for none), the refused field's text ("" for none), and each typed field's
// text, joined by '|'.
struct Reading {
    const char *name;
    std::string line;
    Line_verdict verdict;
    const char *word;
    const char *refused;
    const char *fields;
};

void PrintTo(const Reading &row, std::ostream *out) {
    *out << testing::PrintToString(row.line);
}

class Read : public testing::TestWithParam<Reading> {};

TEST_P(Read, GivesTheCommandItsFieldsAndWhetherItCanStillBeAccepted) {
    const Reading &row = GetParam();
    Line_reading reading;
    Read_line(row.line.data(), row.line.size(), &reading);
    EXPECT_EQ(reading.verdict, row.verdict);
    EXPECT_EQ(reading.command != nullptr ? reading.command->word : "", std::string(row.word));
    std::string refused;
    if (reading.refused_field >= 0 && reading.field_typed[reading.refused_field]) {
        const Line_place place = reading.field[reading.refused_field];
        refused = row.line.substr(place.start, place.end - place.start);
    }
    EXPECT_EQ(refused, row.refused);
    std::string fields;
    for (int at = 0; at < MOST_FIELDS; ++at) {
        if (reading.field_typed[at]) {
            fields += (fields.empty() ? "" : "|") +
                      row.line.substr(reading.field[at].start,
                                      reading.field[at].end - reading.field[at].start);
        }
    }
    EXPECT_EQ(fields, row.fields);
    // What the reading says of the whole line is what the reader does with it.
    if (row.verdict != LINE_BLANK) {
        std::string line = row.line.substr(row.line.find_first_not_of(" \t"));
        for (char &c : line) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        Coordinate command{};
        int verdict = -1;
        Output_of([&] { verdict = Command_verify(line.data(), &command); });
        EXPECT_EQ(verdict == 0, row.verdict == LINE_ACCEPTED);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Read,
    testing::Values(
        Reading{"blank", "   ", LINE_BLANK, "", "", ""},
        // Whole lines.
        Reading{"create", "create 30,1+12,3", LINE_ACCEPTED, "create", "", "30|1|12|3"},
        Reading{"capitals_after_spaces", "  CREATE 1,1+3,3", LINE_ACCEPTED, "create", "",
                "1|1|3|3"},
        Reading{"move", "moveright 5,5+10", LINE_ACCEPTED, "moveright", "", "5|5|10"},
        Reading{"delete", "delete 1,1+", LINE_ACCEPTED, "delete", "", "1|1"},
        Reading{"help_me", "help me", LINE_ACCEPTED, "help", "", ""},
        // Beginnings that can still be accepted.
        Reading{"a_letter", "c", LINE_BEGUN, "", "", ""},
        Reading{"a_word", "create", LINE_BEGUN, "create", "", ""},
        Reading{"a_word_and_space", "create ", LINE_BEGUN, "create", "", ""},
        Reading{"x_alone", "create 3", LINE_BEGUN, "create", "", "3"},
        Reading{"x_zero_may_become_05", "create 0", LINE_BEGUN, "create", "", "0"},
        Reading{"l_of_one_may_become_12", "create 30,1+1", LINE_BEGUN, "create", "1", "30|1|1"},
        Reading{"h_to_come", "create 30,1+12,", LINE_BEGUN, "create", "", "30|1|12"},
        Reading{"p_to_come", "moveleft 3,1+", LINE_BEGUN, "moveleft", "", "3|1"},
        Reading{"p_of_one_digit", "moveleft 3,1+9", LINE_ACCEPTED, "moveleft", "", "3|1|9"},
        // Wrong whatever follows.
        Reading{"no_such_word", "cxz", LINE_WRONG, "", "", ""},
        Reading{"a_beginning_ended", "crea 1,1+3,3", LINE_WRONG, "", "", ""},
        Reading{"x_past_the_world", "create 81", LINE_WRONG, "create", "", "81"},
        Reading{"x_leaves_no_room_for_l", "create 79", LINE_WRONG, "create", "", "79"},
        Reading{"y_leaves_no_room_for_h", "create 1,24", LINE_WRONG, "create", "", "1|24"},
        Reading{"x_negative", "create -", LINE_WRONG, "create", "", "-"},
        Reading{"x_refused", "create 0,1+3,3", LINE_WRONG, "create", "0", "0|1|3|3"},
        Reading{"p_of_three_digits", "moveright 3,1+100", LINE_WRONG, "moveright", "100",
                "3|1|100"},
        Reading{"p_zero", "moveright 3,1+0", LINE_WRONG, "moveright", "0", "3|1|0"},
        Reading{"p_with_a_leading_zero", "moveright 3,1+05", LINE_WRONG, "moveright", "05",
                "3|1|05"},
        Reading{"l_too_long_for_x", "create 70,1+12", LINE_WRONG, "create", "12", "70|1|12"},
        Reading{"three_plus_parts", "create 1,1+3,3+4", LINE_WRONG, "create", "", "1|1|3|3"},
        Reading{"a_further_word", "delete 1,1 2", LINE_WRONG, "delete", "", "1|1"},
        Reading{"the_argument_ended", "create 1,1+3 ", LINE_WRONG, "create", "", "1|1|3"},
        Reading{"a_tab_joins_the_words", "create\t1,1+3,3", LINE_WRONG, "", "", ""}),
    Row_name<Reading>);

} // namespace
