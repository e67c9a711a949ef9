/*
** Whole runs of the fixed-clock build on input files: each case's whole
** output byte for byte, also under valgrind, and the sweep that makes every
** allocation of a long run fail, alone and from there on.
*/
#include "expected_texts.h"
#include "launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The cases' inputs, *.in in the cases folder, each with its *.out.
std::vector<std::string> Case_inputs() {
    std::vector<std::string> inputs;
    for (const auto &entry : std::filesystem::directory_iterator(RECTWORLD_E2E_CASES)) {
        if (entry.path().extension() == ".in") {
            inputs.push_back(entry.path().string());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string Case_name(const testing::TestParamInfo<std::string> &info) {
    return std::filesystem::path(info.param).stem().string();
}

// Where two texts first differ, for a failure's message.
std::string First_difference(const std::string &expected, const std::string &actual) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin());
    return "they differ from byte " + std::to_string(at) + ": expected " +
           testing::PrintToString(expected.substr(at, 80)) + ", got " +
           testing::PrintToString(actual.substr(at, 80));
}

void Expect_the_cases_output(const std::string &input, bool valgrind) {
    Launch_options options;
    options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    if (valgrind) {
        Under_valgrind(options, RECTWORLD_VALGRIND);
    }
    const Ran ran = Run_to_end(options, Read_file(input));
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_EQ(ran.errors, "");
    const std::string expected =
        Read_file(std::filesystem::path(input).replace_extension(".out").string());
    EXPECT_TRUE(ran.output == expected) << First_difference(expected, ran.output);
}

class Case : public testing::TestWithParam<std::string> {};

TEST_P(Case, PrintsItsExpectedOutput) {
    Expect_the_cases_output(GetParam(), false);
}

TEST_P(Case, UnderValgrindPrintsItAndLosesNothing) {
    if (*RECTWORLD_VALGRIND == '\0') {
        GTEST_SKIP() << "no valgrind for this build";
    }
    Expect_the_cases_output(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Cases, Case, testing::ValuesIn(Case_inputs()), Case_name);

// ---- The allocation sweep ----

// Every message the program prints when memory cannot be had, but the
// command record's, which ends the run at once.
const std::string MESSAGES[] = {NO_COLLISION_PROBE, NO_RIGHT_PROBE, NO_LEFT_PROBE,
                                NO_RECTANGLE,       NO_LINE_ROOM,   NO_ARGUMENT_COPY};

Ran Run_failing(const std::string &input, std::vector<std::string> environment) {
    Launch_options options;
    options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    options.environment = std::move(environment);
    return Run_to_end(options, input);
}

// A long scripted run, once for every allocation k it makes: with only the
// k-th failing, and with every one from the k-th on failing. Each run prints
// an allocation message (only one when one allocation fails), goes on to the
// end of its input and exits with 0; when the very first allocation, the
// command record, fails, the run prints its message alone and exits with 1.
// Over the sweep, every allocation message is printed.
TEST(AllocationSweep, EveryAllocationFailsAloneAndFromThereOn) {
    const std::string input = Read_file(RECTWORLD_SWEEP_INPUT);
    const Ran counted = Run_failing(input, {"RECTWORLD_REPORT_ALLOCATIONS=1"});
    std::smatch found;
    ASSERT_TRUE(std::regex_search(counted.errors, found, std::regex("allocations: ([0-9]+)")));
    const long total = std::stol(found[1]);
    ASSERT_GE(total, 20);
    std::set<std::string> seen;
    for (long k = 1; k <= total; ++k) {
        for (const bool later : {false, true}) {
            const Ran ran =
                Run_failing(input, {"RECTWORLD_FAIL_AT=" + std::to_string(k),
                                    std::string("RECTWORLD_FAIL_FROM=") + (later ? "1" : "0")});
            const std::string run =
                "allocation " + std::to_string(k) + (later ? " and later ones" : " alone");
            ASSERT_EQ(ran.errors, "") << run;
            if (k == 1) {
                EXPECT_EQ(ran.status, 1) << run;
                EXPECT_EQ(ran.output, NO_COMMAND_RECORD) << run;
                continue;
            }
            std::size_t messages = 0;
            for (const std::string &message : MESSAGES) {
                const std::size_t times = Occurrences(ran.output, message);
                messages += times;
                if (times > 0) {
                    seen.insert(message);
                }
            }
            EXPECT_EQ(ran.status, 0) << run;
            EXPECT_TRUE(ran.output.ends_with(PROMPT)) << run << ": the run stopped short";
            EXPECT_GE(messages, 1u) << run;
            if (!later) {
                EXPECT_EQ(messages, 1u) << run;
            }
        }
    }
    for (const std::string &message : MESSAGES) {
        EXPECT_EQ(seen.count(message), 1u) << "no run printed " << testing::PrintToString(message);
    }
}

} // namespace
