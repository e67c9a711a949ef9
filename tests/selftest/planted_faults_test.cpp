/*
** The self-test shown a core that gives wrong answers: each planted fault
** must turn the verdict of the one scenario it breaks to "Failed.", leave
** the others "Sucess!", and end the run with status 1.
*/
#include "launcher.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Planted {
    const char *name;
    const char *program;
    int broken; // the scenario it breaks, 1 to 4
};

void PrintTo(const Planted &row, std::ostream *out) {
    *out << row.name;
}

class PlantedFault : public testing::TestWithParam<Planted> {};

const char *const SCENARIOS[] = {
    "1st test, maximum number of rectangles", "2nd test, world boundaries",
    "3rd test, rectangles over rectangles", "4th test, moving rectangles"};

TEST_P(PlantedFault, FailsTheScenarioItBreaksAndNoOther) {
    const Planted &row = GetParam();
    Launch_options options;
    options.program = row.program;
    options.input = Stream::CLOSED;
    Child child = Launch(options);
    Read read;
    do {
        read = Read_more(child, std::chrono::steady_clock::now() + PATIENCE);
    } while (read == Read::SOME);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.errors, "");
    // The report ends with the four verdicts, each after a blank line.
    std::string verdicts;
    for (int i = 0; i < 4; ++i) {
        verdicts += std::string("\n\n") + SCENARIOS[i] + ": " +
                    (i + 1 == row.broken ? "Failed." : "Sucess!");
    }
    EXPECT_TRUE(child.output.ends_with(verdicts + "\n")) << child.output;
}

INSTANTIATE_TEST_SUITE_P(
    InTheCore, PlantedFault,
    testing::Values(Planted{"a_checker_that_accepts_every_line", RECTWORLD_ACCEPTING_CHECKER, 2},
                    Planted{"a_move_that_does_nothing", RECTWORLD_STILL_MOVE, 4}),
    Row_name<Planted>);

} // namespace
