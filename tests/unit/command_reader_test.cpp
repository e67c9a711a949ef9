/*
** The command checker on single lines: which message each fault prints, in
** which order the checks run, and what an accepted line leaves in the record.
*/
#include "capture.h"
#include "command_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string INVALID_INPUT =
    "\nInvalid input, heres a list of all valid commands\n" + HELP_TEXT;
const std::string MISSING_COORDINATES = "\nInvalid, missing coordinates\n";
const std::string PLUS_SIGNS = "\nInvalid number of \"+\" signals\n";
const std::string MORE_ARGUMENTS = "\nCommand invalid, more arguments than necessary\n";
const std::string BAD_X = "\nInvalid \"x\" coordinate, notice that 1 <= x <= 80\n";
const std::string MISSING_Y = "\nInvalid, missing \"y\" value\n";
const std::string BAD_Y = "\nInvalid \"y\" coordinate, notice that 1 <= y <= 25\n";
const std::string MORE_ELEMENTS = "\nInvalid coordinate format, more elements than the necessary\n";
const std::string BAD_L = "\nInvalid, the \"l\" value must be a number greater than 2\n";
const std::string TOO_LONG = "\nInvalid, rectangle is bigger than the allowed. Notice that the sum "
                             "of x and l - 1 must be lower than 81\n";
const std::string MISSING_H = "\nInvalid, missing h value\n";
const std::string BAD_H = "\nInvalid, the \"h\" value must be a number greater than 2\n";
const std::string TOO_HIGH = "\nInvalid, rectangle is bigger than the allowed. Notice that the sum "
                             "of y and h - 1 must be lower than 26\n";
const std::string SURPLUS =
    "\nInvalid, more arguments than the necessary. When creating please insert only "
    "\"x,y+l,h\", when moving, only \"x,y+p\"\n";
const std::string BAD_P =
    "\nInvalid, the \"p\" value while moving must be a number greater than 1\n";

const std::string NINES = "99999999999"; // beyond 32 bits

struct Refusal {
    std::string line;
    std::string message;
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, PrintsItsOneMessage) {
    std::string line = GetParam().line;
    Coordinate command{};
    int result = -1;
    const std::string output = Output_of([&] { result = Command_verify(line.data(), &command); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(output, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    EachCheck, Refused,
    testing::Values(
        // The command word.
        Refusal{"", ""}, Refusal{"   ", ""}, Refusal{"draw 1,1+3,3", INVALID_INPUT},
        Refusal{"create\t1,1+3,3", INVALID_INPUT}, Refusal{"exit\tnow", INVALID_INPUT},
        Refusal{"create", MISSING_COORDINATES}, Refusal{"delete   ", MISSING_COORDINATES},
        // The number of '+'-fields: fields count, not signs.
        Refusal{"create 1,1", PLUS_SIGNS}, Refusal{"delete 1,1+2", PLUS_SIGNS},
        Refusal{"create 1,1+3,3+4", PLUS_SIGNS}, Refusal{"moveright +++", PLUS_SIGNS},
        // A further word.
        Refusal{"create 1,1+3,3 more", MORE_ARGUMENTS},
        Refusal{"create 1,1+3,3 \t", MORE_ARGUMENTS}, Refusal{"delete 1,1 2", MORE_ARGUMENTS},
        // x and y.
        Refusal{"create 0,1+3,3", BAD_X}, Refusal{"create 81,1+3,3", BAD_X},
        Refusal{"create ,,+3,3", BAD_X}, Refusal{"create abc,1+3,3", BAD_X},
        Refusal{"create -" + NINES + ",1+3,3", BAD_X}, Refusal{"delete 0,5", BAD_X},
        Refusal{"create 1+3,3", MISSING_Y}, Refusal{"delete 5", MISSING_Y},
        Refusal{"create 1,0+3,3", BAD_Y}, Refusal{"create 1,26+3,3", BAD_Y},
        Refusal{"moveleft 1," + NINES + "+3", BAD_Y}, Refusal{"create 1,2,3+3,3", MORE_ELEMENTS},
        Refusal{"delete 1,2,3", MORE_ELEMENTS},
        // Sizes of a creation.
        Refusal{"create 1,1+2,3", BAD_L}, Refusal{"create 1,1+abc,3", BAD_L},
        Refusal{"create 79,1+3,3", TOO_LONG}, Refusal{"create 1,1+" + NINES + ",3", TOO_LONG},
        Refusal{"create 1,1+4294967299,3", TOO_LONG}, // saturated, not wrapped to 3
        Refusal{"create -4294967295,1+3,3", BAD_X}, Refusal{"create 1,1+3", MISSING_H},
        Refusal{"create 1,1+,3", MISSING_H}, Refusal{"create 1,1+3,2", BAD_H},
        Refusal{"create 1,1+3,-4", BAD_H}, Refusal{"create 1,24+3,3", TOO_HIGH},
        Refusal{"create 1,1+3," + NINES, TOO_HIGH}, Refusal{"create 1,1+3,3,3", SURPLUS},
        // The distance of a move.
        Refusal{"moveright 5,5+0", BAD_P}, Refusal{"moveleft 5,5+-3", BAD_P},
        Refusal{"moveright 5,5+x", BAD_P}, Refusal{"moveright 5,5+10x", SURPLUS},
        Refusal{"moveright 5,5+100", SURPLUS}, Refusal{"moveright 5,5+3x", SURPLUS},
        Refusal{"moveright 5,5+05", SURPLUS}, Refusal{"moveleft 5,5+3,4", SURPLUS},
        Refusal{"moveright 5,5+3++", SURPLUS}, Refusal{"moveright 5,5+" + NINES, SURPLUS}));

// A line with several faults gets the message of the check that runs first:
// command word, argument word, '+'-fields, further word, x, y, elements, sizes.
INSTANTIATE_TEST_SUITE_P(
    OrderOfChecks, Refused,
    testing::Values(Refusal{"create 1,1 more", PLUS_SIGNS},
                    Refusal{"create 0,1+3,3 more", MORE_ARGUMENTS},
                    Refusal{"create 0,0+3,3", BAD_X}, Refusal{"create 1+1,1", MISSING_Y},
                    Refusal{"create 1,0,7+1,1", BAD_Y}, Refusal{"create 1,2,3+1,1", MORE_ELEMENTS},
                    Refusal{"create 1,1+1", BAD_L}, Refusal{"create 79,1+3,1", TOO_LONG},
                    Refusal{"create 1,24+3", MISSING_H}, Refusal{"create 1,24+3,1", BAD_H},
                    Refusal{"create 1,24+3,3,3", TOO_HIGH}, Refusal{"moveright 5,5+0,1", BAD_P}));

struct Accepted {
    std::string line;
    Coordinate expected;
};

class Accepts : public testing::TestWithParam<Accepted> {};

TEST_P(Accepts, FillsTheRecordSilently) {
    std::string line = GetParam().line;
    // Fields a deletion does not write keep what they held.
    Coordinate command{'?', -7, -7, -7, -7, -7};
    int result = -1;
    const std::string output = Output_of([&] { result = Command_verify(line.data(), &command); });
    const Coordinate &expected = GetParam().expected;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(command.action, expected.action);
    EXPECT_EQ(command.x, expected.x);
    EXPECT_EQ(command.y, expected.y);
    EXPECT_EQ(command.l, expected.l);
    EXPECT_EQ(command.h, expected.h);
    EXPECT_EQ(command.p, expected.p);
}

INSTANTIATE_TEST_SUITE_P(Commands, Accepts,
                         testing::Values(Accepted{"create 1,1+3,3", {'c', 1, 1, 3, 3, 0}},
                                         Accepted{"create 78,23+3,3", {'c', 78, 23, 3, 3, 0}},
                                         Accepted{"create 1,1+80,25", {'c', 1, 1, 80, 25, 0}},
                                         Accepted{"create    10,5+4,3", {'c', 10, 5, 4, 3, 0}},
                                         Accepted{"create 1,1+3,3   ", {'c', 1, 1, 3, 3, 0}},
                                         Accepted{"create 1,1+3,3++", {'c', 1, 1, 3, 3, 0}},
                                         Accepted{"create +5,1+3,3", {'c', 5, 1, 3, 3, 0}},
                                         Accepted{"create 1,,2+3,,4,", {'c', 1, 2, 3, 4, 0}},
                                         Accepted{"create 3abc,1+3x,3y", {'c', 3, 1, 3, 3, 0}},
                                         Accepted{"create  +7,2+\t4,3", {'c', 7, 2, 4, 3, 0}},
                                         Accepted{"delete 1,1", {'d', 1, 1, -7, -7, -7}},
                                         Accepted{"delete 1,1+", {'d', 1, 1, -7, -7, -7}},
                                         Accepted{"delete 80,25++", {'d', 80, 25, -7, -7, -7}},
                                         Accepted{"moveright 5,5+1", {'r', 5, 5, 0, 0, 1}},
                                         Accepted{"moveright 5,5+10", {'r', 5, 5, 0, 0, 10}},
                                         Accepted{"moveleft 5,5+99", {'l', 5, 5, 0, 0, 99}},
                                         Accepted{"moveright 5,5+3+", {'r', 5, 5, 0, 0, 3}},
                                         Accepted{"moveleft 80,25+7", {'l', 80, 25, 0, 0, 7}},
                                         Accepted{"delete 1,2,", {'d', 1, 2, -7, -7, -7}}));

TEST(CommandVerify, ExitAndHelpIgnoreWhatFollowsAndLeaveTheRecord) {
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
    EXPECT_STREQ(line.c_str(), "create");
}

TEST(CommandVerify, ChecksAnArgumentWordOfAnyLengthAsAWhole) {
    // 100,000 zeros in front of the height still read as 3; and a surplus
    // element far beyond the first 23 characters is still seen.
    std::string line = "create 1,1+3," + std::string(100000, '0') + "3";
    Coordinate command{};
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 0); }), "");
    EXPECT_EQ(command.h, 3);

    line = "create 1,1+3,3" + std::string(100000, ',') + "3";
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 1); }), SURPLUS);
}

// The checks are also called one by one, on prepared texts.
TEST(ArgumentChecks, CountFieldsNotSigns) {
    std::vector<std::pair<std::string, int>> cases = {
        {"1,1++3,3", 2}, {"+1,1", 1}, {"++", 0}, {"1+2+3", 3}};
    for (const auto &[text, fields] : cases) {
        for (char action : {'c', 'd'}) {
            std::string copy = text;
            const bool accepted = action == 'd' ? fields == 1 : fields == 2;
            int result = -1;
            const std::string output =
                Output_of([&] { result = Valid_amount_of_arguments(copy.data(), action); });
            EXPECT_EQ(result, accepted ? 0 : 1) << text << ' ' << action;
            EXPECT_EQ(output, accepted ? "" : PLUS_SIGNS);
        }
    }
}

TEST(ArgumentChecks, CoordinatesVerifyRefusesANullTextSilently) {
    Coordinate command{};
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Coordinates_verify(nullptr, &command), 1); }), "");
}

} // namespace
