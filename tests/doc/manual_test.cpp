/*
** The manual pages as installed: each formats with groff without a warning,
** within 80 columns, and names every command word and, in its EXIT STATUS
** section, every exit status of its program.
*/
#include "launcher.h"
#include "row_name.h"

#include "commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Page {
    const char *name;
    const char *path;
    bool commands; // names every command of the table, with its form
    std::vector<int> statuses;
};

void PrintTo(const Page &row, std::ostream *out) {
    *out << row.name;
}

class Manual : public testing::TestWithParam<Page> {};

Ran Groff(std::vector<std::string> arguments) {
    Launch_options options;
    options.program = RECTWORLD_GROFF;
    options.arguments = std::move(arguments);
    return Run_to_end(options, "");
}

TEST_P(Manual, FormatsCleanlyAndNamesEveryCommandAndStatus) {
    if (*RECTWORLD_GROFF == '\0') {
        GTEST_SKIP() << "no groff (Debian's groff-base) on this machine";
    }
    const Page &page = GetParam();
    const Ran check = Groff({"-man", "-ww", "-z", page.path});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.errors, "") << "warnings";
    // As man lays it out for a window of 80 columns.
    const Ran formatted = Groff({"-man", "-Tascii", "-P-cbou", "-rLL=78n", page.path});
    const std::string &text = formatted.output;
    std::size_t line_start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         line_start = end + 1, end = text.find('\n', line_start)) {
        EXPECT_LE(end - line_start, 80u) << text.substr(line_start, end - line_start);
    }
    // Each command of the table heads a paragraph of its own: a line that
    // begins with its word and its form.
    for (const Command &command : COMMANDS) {
        if (!page.commands) {
            break;
        }
        const std::string named = std::string(command.word) + command.form;
        bool heads = false;
        for (std::size_t at = text.find('\n'); at != std::string::npos && !heads;
             at = text.find('\n', at + 1)) {
            const std::size_t start = text.find_first_not_of(' ', at + 1);
            heads = start != std::string::npos && text.compare(start, named.size(), named) == 0 &&
                    (text[start + named.size()] == ' ' || text[start + named.size()] == '\n');
        }
        EXPECT_TRUE(heads) << named;
    }
    // The EXIT STATUS section, up to the next heading.
    std::smatch section;
    ASSERT_TRUE(
        std::regex_search(text, section, std::regex("\nEXIT STATUS\n([^]*?)\n[A-Z][A-Z ]+\n")));
    const std::string statuses = section[1];
    for (const int status : page.statuses) {
        const std::regex entry("(^|\n) +([0-9]+, )*" + std::to_string(status) + "[ \n,]");
        EXPECT_TRUE(std::regex_search(statuses, entry)) << "exit status " << status;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Installed, Manual,
    testing::Values(
        Page{"rectworld", RECTWORLD_PAGES "/rectworld.6", true, {0, 1, 2, 129, 130, 141, 143}},
        Page{"rectworld_selftest", RECTWORLD_PAGES "/rectworld_selftest.6", false, {0, 1, 2}}),
    Row_name<Page>);

} // namespace
