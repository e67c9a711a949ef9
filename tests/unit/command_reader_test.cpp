/*
** The command checker on single lines: which message each fault prints, in
** which order the checks run, and what an accepted line leaves in the
** record; and the prompt loop that reads, answers and prompts again.
*/
#include "capture.h"
#include "command_reader.h"
#include "console_fixture.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The same digits draw a different message by place: as y they give BAD_Y, as l TOO_LONG, as h
// TOO_HIGH, as the distance of a move SURPLUS, and with a minus sign as x BAD_X. A reader that
// wrapped the number instead of holding it at a limit could land inside a valid range.
const std::string NINES = "99999999999"; // beyond 32 bits

// Each row of a table is named for the test it becomes, and printed as its line.
struct Refusal {
    // GoogleTest accepts only letters, digits and underscores in a test's name and no name twice
    // in one instantiation, so a new row needs a fresh name of that form.
    const char *name;
    std::string line;
    // The whole output expected, not a part of it. It is empty for a blank line, which is refused
    // like the others but without a word.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. PrintToString quotes and escapes the line, which makes a tab or a control byte visible
// in a failure report.
void PrintTo(const Refusal &refusal, std::ostream *out) {
    *out << testing::PrintToString(refusal.line);
}

// Carries no state of its own; it exists so that two tables, one for single faults and one for the
// order of the checks, can run the same test body.
class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, PrintsItsOneMessage) {
    // A copy, because the parameter is const and Command_verify writes into the text it is given.
    std::string line = GetParam().line;
    Coordinate command{};
    // Neither 0 (accepted) nor 1 (refused), so a result that was not assigned cannot pass for a
    // verdict.
    int result = -1;
    const std::string output = Output_of([&] { result = Command_verify(line.data(), &command); });
    EXPECT_EQ(result, 1);
    // Equality also catches a second message: a line with two faults must stop at the first check
    // that fails.
    EXPECT_EQ(output, GetParam().message);
}

// The limits are inclusive: x 79 with l 3 would end at column 79 + 3 - 1 = 81, past 80, while x 78
// is accepted further down. Empty pieces between separators do not count, so in "1,1+,3" the 3 is
// taken as l and h is missing. 4294967299 is 2^32 + 3 and -4294967295 is -2^32 + 1; wrapped to 32
// bits they would read as the valid values 3 and 1. A move's distance is stricter than the other
// numbers: "3x" and "05" are SURPLUS there.
INSTANTIATE_TEST_SUITE_P(
    EachCheck, Refused,
    testing::Values(
        // The command word.
        Refusal{"empty_line", "", ""}, Refusal{"spaces_only", "   ", ""},
        Refusal{"unknown_word", "draw 1,1+3,3", INVALID_INPUT},
        // Lines that only look well formed go to the full checks.
        Refusal{"a_word_one_letter_off", "xelete 5,5", INVALID_INPUT},
        Refusal{"letters_for_numbers", "delete a,a", BAD_X},
        Refusal{"a_move_of_a_letter", "moveright 5,5+a", BAD_P},
        Refusal{"tab_joins_words", "create\t1,1+3,3", INVALID_INPUT},
        Refusal{"exit_tab_now", "exit\tnow", INVALID_INPUT},
        Refusal{"create_alone", "create", MISSING_COORDINATES},
        Refusal{"delete_then_spaces", "delete   ", MISSING_COORDINATES},
        // The number of '+'-fields: fields count, not signs.
        Refusal{"create_one_plus_field", "create 1,1", PLUS_SIGNS},
        Refusal{"delete_two_plus_fields", "delete 1,1+2", PLUS_SIGNS},
        Refusal{"create_three_plus_fields", "create 1,1+3,3+4", PLUS_SIGNS},
        Refusal{"plus_signs_only", "moveright +++", PLUS_SIGNS},
        // A further word.
        Refusal{"further_word", "create 1,1+3,3 more", MORE_ARGUMENTS},
        Refusal{"further_tab", "create 1,1+3,3 \t", MORE_ARGUMENTS},
        Refusal{"delete_further_word", "delete 1,1 2", MORE_ARGUMENTS},
        // x and y.
        Refusal{"x_zero", "create 0,1+3,3", BAD_X}, Refusal{"x_81", "create 81,1+3,3", BAD_X},
        Refusal{"x_missing", "create ,,+3,3", BAD_X},
        Refusal{"x_not_a_number", "create abc,1+3,3", BAD_X},
        Refusal{"x_below_32_bits", "create -" + NINES + ",1+3,3", BAD_X},
        // A number is its digits: a point or the character after '9' is none.
        Refusal{"x_point_then_digit", "create .5,1+3,3", BAD_X},
        Refusal{"x_colon_alone", "create :,1+3,3", BAD_X},
        Refusal{"delete_x_zero", "delete 0,5", BAD_X},
        Refusal{"y_missing", "create 1+3,3", MISSING_Y},
        Refusal{"delete_y_missing", "delete 5", MISSING_Y},
        Refusal{"y_zero", "create 1,0+3,3", BAD_Y}, Refusal{"y_26", "create 1,26+3,3", BAD_Y},
        Refusal{"y_beyond_32_bits", "moveleft 1," + NINES + "+3", BAD_Y},
        Refusal{"three_coordinates", "create 1,2,3+3,3", MORE_ELEMENTS},
        Refusal{"delete_three_coordinates", "delete 1,2,3", MORE_ELEMENTS},
        // Sizes of a creation.
        Refusal{"l_two", "create 1,1+2,3", BAD_L},
        Refusal{"l_not_a_number", "create 1,1+abc,3", BAD_L},
        Refusal{"past_column_80", "create 79,1+3,3", TOO_LONG},
        Refusal{"l_beyond_32_bits", "create 1,1+" + NINES + ",3", TOO_LONG},
        Refusal{"l_saturated_not_wrapped", "create 1,1+4294967299,3",
                TOO_LONG}, // saturated, not wrapped to 3
        Refusal{"x_saturated_not_wrapped", "create -4294967295,1+3,3", BAD_X},
        Refusal{"h_missing", "create 1,1+3", MISSING_H},
        Refusal{"l_place_empty", "create 1,1+,3", MISSING_H},
        Refusal{"h_two", "create 1,1+3,2", BAD_H}, Refusal{"h_negative", "create 1,1+3,-4", BAD_H},
        Refusal{"past_row_25", "create 1,24+3,3", TOO_HIGH},
        Refusal{"h_beyond_32_bits", "create 1,1+3," + NINES, TOO_HIGH},
        Refusal{"sizes_surplus", "create 1,1+3,3,3", SURPLUS},
        // The distance of a move.
        Refusal{"p_zero", "moveright 5,5+0", BAD_P},
        Refusal{"p_negative", "moveleft 5,5+-3", BAD_P},
        Refusal{"p_not_a_number", "moveright 5,5+x", BAD_P},
        Refusal{"p_two_digits_then_letter", "moveright 5,5+10x", SURPLUS},
        Refusal{"p_100", "moveright 5,5+100", SURPLUS},
        Refusal{"p_digit_then_letter", "moveright 5,5+3x", SURPLUS},
        Refusal{"p_leading_zero", "moveright 5,5+05", SURPLUS},
        Refusal{"p_with_comma", "moveleft 5,5+3,4", SURPLUS},
        Refusal{"p_second_plus", "moveright 5,5+3++", SURPLUS},
        Refusal{"p_beyond_32_bits", "moveright 5,5+" + NINES, SURPLUS},
        Refusal{"p_then_a_control_byte", "moveright 5,1+3\x01", SURPLUS}),
    Row_name<Refusal>);

// A line with several faults gets the message of the check that runs first:
// command word, argument word, '+'-fields, further word, x, y, elements, sizes.
INSTANTIATE_TEST_SUITE_P(
    OrderOfChecks, Refused,
    testing::Values(Refusal{"plus_fields_before_further_word", "create 1,1 more", PLUS_SIGNS},
                    Refusal{"further_word_before_x", "create 0,1+3,3 more", MORE_ARGUMENTS},
                    Refusal{"x_before_y", "create 0,0+3,3", BAD_X},
                    Refusal{"missing_y_before_sizes", "create 1+1,1", MISSING_Y},
                    Refusal{"y_before_elements", "create 1,0,7+1,1", BAD_Y},
                    Refusal{"elements_before_sizes", "create 1,2,3+1,1", MORE_ELEMENTS},
                    Refusal{"l_before_missing_h", "create 1,1+1", BAD_L},
                    Refusal{"width_before_h", "create 79,1+3,1", TOO_LONG},
                    Refusal{"missing_h_before_height", "create 1,24+3", MISSING_H},
                    Refusal{"h_before_height", "create 1,24+3,1", BAD_H},
                    Refusal{"height_before_surplus", "create 1,24+3,3,3", TOO_HIGH},
                    Refusal{"p_before_surplus", "moveright 5,5+0,1", BAD_P}),
    Row_name<Refusal>);

struct Accepted {
    const char *name;
    std::string line;
    // Initialised by position as action, x, y, l, h, p, so a change to the order of the fields in
    // Coordinate shifts the values of these rows. A 0 means that the command clears a field it has
    // no use for; a -7 means that it leaves the field alone.
    Coordinate expected;
};

void PrintTo(const Accepted &accepted, std::ostream *out) {
    *out << testing::PrintToString(accepted.line);
}

class Accepts : public testing::TestWithParam<Accepted> {};

// The record starts with values that no accepted line here produces, so a field written by the
// check can be told from one left as it was. A creation must set p to 0 and a move l and h to 0,
// whereas a deletion must leave l, h and p at -7.
TEST_P(Accepts, FillsTheRecordSilently) {
    std::string line = GetParam().line;
    // Fields a deletion does not write keep what they held.
    Coordinate command{'?', -7, -7, -7, -7, -7};
    int result = -1;
    const std::string output = Output_of([&] { result = Command_verify(line.data(), &command); });
    const Coordinate &expected = GetParam().expected;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output, "");
    // Comparing field by field makes a failure name the field that differs.
    EXPECT_EQ(command.action, expected.action);
    EXPECT_EQ(command.x, expected.x);
    EXPECT_EQ(command.y, expected.y);
    EXPECT_EQ(command.l, expected.l);
    EXPECT_EQ(command.h, expected.h);
    EXPECT_EQ(command.p, expected.p);
}

// Reading is lenient where the value stays clear. In "create  +7,2+\t4,3" the first plus sign
// opens no field of its own, leaving the fields "7,2" and "\t4,3"; the tab before the 4 is
// skipped, which gives 7, 2, 4, 3. A number ends at its first non-digit, so "3abc" is 3. The
// largest shapes touch the edge exactly: 1 + 80 - 1 = 80 columns and 78 + 3 - 1 = 80.
INSTANTIATE_TEST_SUITE_P(
    Commands, Accepts,
    testing::Values(Accepted{"smallest", "create 1,1+3,3", {'c', 1, 1, 3, 3, 0}},
                    Accepted{"top_right_corner", "create 78,23+3,3", {'c', 78, 23, 3, 3, 0}},
                    Accepted{"whole_world", "create 1,1+80,25", {'c', 1, 1, 80, 25, 0}},
                    Accepted{"several_spaces", "create    10,5+4,3", {'c', 10, 5, 4, 3, 0}},
                    Accepted{"trailing_spaces", "create 1,1+3,3   ", {'c', 1, 1, 3, 3, 0}},
                    Accepted{"trailing_plus_signs", "create 1,1+3,3++", {'c', 1, 1, 3, 3, 0}},
                    Accepted{"plus_sign_number", "create +5,1+3,3", {'c', 5, 1, 3, 3, 0}},
                    Accepted{"repeated_commas", "create 1,,2+3,,4,", {'c', 1, 2, 3, 4, 0}},
                    Accepted{"letters_after_digits", "create 3abc,1+3x,3y", {'c', 3, 1, 3, 3, 0}},
                    Accepted{"colon_after_a_digit", "create 1:,1+3:,3", {'c', 1, 1, 3, 3, 0}},
                    Accepted{"tab_before_number", "create  +7,2+\t4,3", {'c', 7, 2, 4, 3, 0}},
                    Accepted{"delete", "delete 1,1", {'d', 1, 1, -7, -7, -7}},
                    Accepted{"delete_trailing_plus", "delete 1,1+", {'d', 1, 1, -7, -7, -7}},
                    Accepted{"delete_top_right", "delete 80,25++", {'d', 80, 25, -7, -7, -7}},
                    Accepted{"p_one", "moveright 5,5+1", {'r', 5, 5, 0, 0, 1}},
                    Accepted{"p_ten", "moveright 5,5+10", {'r', 5, 5, 0, 0, 10}},
                    Accepted{"p_99", "moveleft 5,5+99", {'l', 5, 5, 0, 0, 99}},
                    Accepted{"p_trailing_plus", "moveright 5,5+3+", {'r', 5, 5, 0, 0, 3}},
                    Accepted{"moveleft_top_right", "moveleft 80,25+7", {'l', 80, 25, 0, 0, 7}},
                    Accepted{"delete_trailing_comma", "delete 1,2,", {'d', 1, 2, -7, -7, -7}}),
    Row_name<Accepted>);

// These words return 0 just as a playable command does, so the return value alone does not tell a
// caller that there is something to play. The untouched record shows that no argument was read,
// even where "1,1+3,3" follows exit.
TEST(CommandVerify, ExitAndHelpIgnoreWhatFollowsAndLeaveTheRecord) {
    // The loop variable is taken by value to give Command_verify a writable text.
    for (std::string line : {"exit", "exit now", "help", "help me please", "exit 1,1+3,3"}) {
        Coordinate command{'?', -7, -7, -7, -7, -7};
        const std::string output =
            Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 0) << line; });
        EXPECT_EQ(output, "");
        EXPECT_EQ(command.action, '?');
        EXPECT_EQ(command.x, -7);
    }
}

TEST(CommandVerify, CutsTheLineDownToItsCommandWord) {
    std::string line = "create 1,1+3,3";
    Coordinate command{};
    Output_of([&] { Command_verify(line.data(), &command); });
    // Compared as a C string on purpose: the check ends the word with a null byte inside the
    // buffer, while the std::string keeps its length of 14 and would not equal "create".
    EXPECT_STREQ(line.c_str(), "create");
}

TEST(CommandVerify, ChecksAnArgumentWordOfAnyLengthAsAWhole) {
    // 100,000 zeros in front of the height still read as 3; and a surplus
    // element far beyond the first 23 characters is still seen.
    std::string line = "create 1,1+3," + std::string(100000, '0') + "3";
    Coordinate command{};
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 0); }), "");
    EXPECT_EQ(command.h, 3);

    // Assigned anew because the call above has cut the line. The run of commas counts as one
    // separator, so the last 3 is a third element after l and h.
    line = "create 1,1+3,3" + std::string(100000, ',') + "3";
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 1); }), SURPLUS);
}

// The checks are also called one by one, on prepared texts.
TEST(ArgumentChecks, CountFieldsNotSigns) {
    struct Case {
        std::string text;
        char action;
        bool accepted;
    };
    // Creations and both moves need exactly two fields, a deletion exactly one. "1,1++3,3" has two
    // plus signs but still two fields, and "+1,1" has one sign and only one field, so counting
    // signs would misjudge both.
    const Case cases[] = {
        {"1,1++3,3", 'c', true}, {"1,1++3,3", 'd', false}, // two fields
        {"+1,1", 'c', false},    {"+1,1", 'd', true},      // one field
        {"++", 'c', false},      {"++", 'd', false},       // none
        {"1+2+3", 'c', false},   {"1+2+3", 'd', false},    // three
        {"1,1+3,3", 'r', true},  {"1,1", 'l', false},
    };
    for (const Case &c : cases) {
        // The check takes a writable text, and keeping the original intact lets the failure
        // message show the case as it was written.
        std::string copy = c.text;
        int result = -1;
        const std::string output =
            Output_of([&] { result = Valid_amount_of_arguments(copy.data(), c.action); });
        EXPECT_EQ(result, c.accepted ? 0 : 1) << c.text << ' ' << c.action;
        EXPECT_EQ(output, c.accepted ? "" : PLUS_SIGNS) << c.text << ' ' << c.action;
    }
}

// A null text counts as a refusal with no message, so a caller gets 1 and nothing is printed.
TEST(ArgumentChecks, CoordinatesVerifyRefusesANullTextSilently) {
    Coordinate command{};
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Coordinates_verify(nullptr, &command), 1); }), "");
}

// ---- The prompt loop ----

struct Session {
    // 1 when a command was accepted and stands in the record, 0 when the session ended by exit or
    // at the end of input; -1 only until Read_commands has returned.
    int result;
    Coordinate command;
    std::string output;
};

// Plays a whole input through the prompt loop up to its first return. The console belongs to the
// local source, which therefore has to live until Read_commands is done.
Session Read_from(const std::string &input) {
    Text_console source(input);
    Session session{-1, {}, ""};
    session.output =
        Output_of([&] { session.result = Read_commands(&source.console, &session.command); });
    return session;
}

TEST(ReadCommands, ReturnsTheFirstAcceptedCommand) {
    // Three blank lines pass before the command, which is accepted in capitals and with a carriage
    // return at its end. The exit after it must stay without effect, or the result would be 0.
    const Session s = Read_from("\n\n   \nCREATE 10,5+4,3\r\nexit\n");
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.output, PROMPT); // blank lines bring no new prompt
    EXPECT_EQ(s.command.action, 'c');
    EXPECT_EQ(s.command.x, 10);
    EXPECT_EQ(s.command.h, 3);
}

TEST(ReadCommands, PromptsAgainAfterARefusalOrHelp) {
    const Session s = Read_from("bogus\nhelp me\ncreate\ndelete 3,4\n");
    EXPECT_EQ(s.result, 1);
    // One prompt opens the session and one follows each of the three answers, four in all. The
    // accepted deletion returns at once and adds none.
    EXPECT_EQ(s.output, PROMPT + INVALID_INPUT + PROMPT + "\nList of commands:\n" + HELP_TEXT +
                            PROMPT + MISSING_COORDINATES + PROMPT);
    EXPECT_EQ(s.command.action, 'd');
}

TEST(ReadCommands, EndsOnExitOrAtTheEndOfInput) {
    // "create 1,1+3,3" has no newline here, and a line cut off by the end of input is not played:
    // the result is 0 although the text is a valid command. After help the loop prompts once more
    // before it meets the end.
    for (const std::string input :
         {"exit\ncreate 1,1+3,3\n", "EXIT now", "", "   \n", "create 1,1+3", "help\n"}) {
        const Session s = Read_from(input);
        EXPECT_EQ(s.result, 0) << input;
        // The output ends with a prompt: nothing follows the last one.
        EXPECT_EQ(s.output.substr(s.output.size() - PROMPT.size()), PROMPT) << input;
    }
}

TEST(ReadCommands, ALongLineIsOneCommandAndItsTailNeverAnother) {
    // If the line were split at some length, the tail could be read as exit and end the session
    // with 0. A result of 1 shows that the loop reached the creation on the next line.
    const Session s = Read_from(std::string(70, 'a') + "exit\ncreate 1,1+3,3\n");
    EXPECT_EQ(s.result, 1);
    // A single refusal between two prompts shows that the 74 characters were answered once.
    EXPECT_EQ(s.output, PROMPT + INVALID_INPUT + PROMPT);
}

} // namespace
