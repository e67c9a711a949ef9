/*
** The self-test's report: byte for byte from the fixed-clock build (also
** under valgrind and with its allocations failing), the same but for its ids
** from the shipped one, and a verdict of "Failed." for each planted fault.
*/
#include "launcher.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

Ran Self_test(const char *program, std::vector<std::string> environment = {}) {
    Launch_options options;
    options.program = program;
    options.environment = std::move(environment);
    return Run_to_end(options, "");
}

const std::string REPORT = Read_file(RECTWORLD_SELFTEST_REPORTS "/report.out");

TEST(Report, IsTheExpectedOneFromTheFixedClockBuild) {
    const Ran ran = Self_test(RECTWORLD_SELFTEST_FIXED_CLOCK);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.errors, "");
    EXPECT_TRUE(ran.output == REPORT) << ran.output;
}

TEST(Report, IsTheSameUnderValgrindWithNothingLost) {
    if (*RECTWORLD_VALGRIND == '\0') {
        GTEST_SKIP() << "no valgrind for this build";
    }
    Launch_options options;
    options.program = RECTWORLD_SELFTEST_FIXED_CLOCK;
    Under_valgrind(options, RECTWORLD_VALGRIND);
    const Ran ran = Run_to_end(options, "");
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_TRUE(ran.output == REPORT);
}

// The shipped program's ids come from the real clock: every digit is read
// as any digit on both sides.
TEST(Report, IsTheSameButForItsIdsFromTheShippedProgram) {
    const Ran ran = Self_test(RECTWORLD_SELFTEST);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.errors, "");
    const std::regex digit("[0-9]");
    EXPECT_EQ(std::regex_replace(ran.output, digit, "#"), std::regex_replace(REPORT, digit, "#"));
}

// Allocation 1 is main's record; from the 5th on, the first scenario's
// rectangles and everything after them fail: every scenario fails.
TEST(Report, SaysEveryScenarioFailedWhenItsAllocationsFail) {
    const Ran ran =
        Self_test(RECTWORLD_SELFTEST_FIXED_CLOCK, {"RECTWORLD_FAIL_AT=5", "RECTWORLD_FAIL_FROM=1"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.errors, "");
    EXPECT_TRUE(ran.output ==
                Read_file(RECTWORLD_SELFTEST_REPORTS "/report_failing_allocations.out"))
        << ran.output;
}

// A report that cannot be written: the self-test says so and fails.
TEST(Report, ThatCannotBeWrittenIsToldOnStandardError) {
    Launch_options options;
    options.program = RECTWORLD_SELFTEST_FIXED_CLOCK;
    options.output = Stream::GIVEN;
    options.output_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(options.output_fd, 0);
    const Ran ran = Run_to_end(options, "");
    close(options.output_fd);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.errors, "rectworld_selftest: write error: No space left on device\n");
}

// ---- Planted faults ----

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

// Each planted fault must turn the verdict of the one scenario it breaks to
// "Failed.", leave the others "Sucess!", and end the run with status 1.
TEST_P(PlantedFault, FailsTheScenarioItBreaksAndNoOther) {
    const Planted &row = GetParam();
    const Ran ran = Self_test(row.program);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.errors, "");
    // The report ends with the four verdicts, each after a blank line.
    std::string verdicts;
    for (int i = 0; i < 4; ++i) {
        verdicts += std::string("\n\n") + SCENARIOS[i] + ": " +
                    (i + 1 == row.broken ? "Failed." : "Sucess!");
    }
    EXPECT_TRUE(ran.output.ends_with(verdicts + "\n")) << ran.output;
}

INSTANTIATE_TEST_SUITE_P(
    InTheCore, PlantedFault,
    testing::Values(Planted{"a_checker_that_accepts_every_line", RECTWORLD_ACCEPTING_CHECKER, 2},
                    Planted{"a_move_that_does_nothing", RECTWORLD_STILL_MOVE, 4}),
    Row_name<Planted>);

} // namespace
