/*
** The command line's reading of abbreviations where two of a program's
** options begin alike: what both programs' options cannot show, since no
** two of theirs share a first letter.
*/
#include "command_line.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const Program_description TWO_ALIKE = {
    "alike",
    "Options that begin alike.\n",
    {{"--line", "  --line\n"}, {"--linger", "  --linger\n"}},
    2,
};

struct Reading {
    const char *name;
    std::vector<const char *> arguments;
    int status;         // what Answer_command_line returns
    bool line, linger;  // the options given, where the program runs
    std::string errors; // standard error's words, where refused
};

void PrintTo(const Reading &row, std::ostream *out) {
    *out << row.name;
}

class Abbreviations : public testing::TestWithParam<Reading> {};

TEST_P(Abbreviations, AreTakenWhereOneOptionAloneBegins) {
    const Reading &row = GetParam();
    std::vector<const char *> argv = {"alike"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    bool given[MOST_OPTIONS];
    testing::internal::CaptureStderr();
    const int status =
        Answer_command_line(static_cast<int>(argv.size()), argv.data(), &TWO_ALIKE, given);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.errors);
    EXPECT_EQ(status, row.status);
    if (status < 0) {
        EXPECT_EQ(given[0], row.line);
        EXPECT_EQ(given[1], row.linger);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, Abbreviations,
    testing::Values(
        // An exact name wins over a longer one that it begins.
        Reading{"exact_name_begins_another", {"--line"}, -1, true, false, ""},
        Reading{"abbreviation_of_one", {"--ling"}, -1, false, true, ""},
        Reading{"both_after_all", {"--linge", "--line"}, -1, true, true, ""},
        Reading{"ambiguous",
                {"--lin"},
                2,
                false,
                false,
                "alike: ambiguous argument '--lin'; possibilities: '--line' '--linger'\n"
                "Try 'alike --help' for more information.\n"},
        Reading{"after_the_end_of_options_a_word",
                {"--", "--lin"},
                2,
                false,
                false,
                "alike: unknown argument '--lin'\n"
                "Try 'alike --help' for more information.\n"},
        Reading{"two_dashes_alone", {"--"}, -1, false, false, ""}),
    Row_name<Reading>);

} // namespace
