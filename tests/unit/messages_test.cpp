/*
** Messages beside the picture: the same bytes when plain, a colour around
** the text of each kind when coloured, and the help wrapped to a width.
*/
#include "capture.h"
#include "messages.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

struct Said {
    const char *name;
    bool colours;
    Message_kind kind;
    const char *text;
    std::string printed;
};

void PrintTo(const Said &row, std::ostream *out) {
    *out << row.name;
}

class Saying : public testing::TestWithParam<Said> {};

// The line breaks around a message stay outside its colour.
TEST_P(Saying, PrintsTheTextInItsKindsColour) {
    const Said &row = GetParam();
    Set_message_style(row.colours, false);
    const std::string printed = Output_of([&] { Say(row.kind, row.text); });
    Set_message_style(false, false);
    EXPECT_EQ(printed, row.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Saying,
    testing::Values(Said{"plain_refusal", false, REFUSAL_MESSAGE, "\nRectangle not found\n",
                         "\nRectangle not found\n"},
                    Said{"plain_warning", false, WARNING_MESSAGE, "-> Warning\n", "-> Warning\n"},
                    Said{"coloured_refusal", true, REFUSAL_MESSAGE, "\nRectangle not found\n",
                         "\n\x1b[1;31mRectangle not found\x1b[0m\n"},
                    Said{"coloured_warning", true, WARNING_MESSAGE, "-> Warning\n",
                         "\x1b[1;33m-> Warning\x1b[0m\n"},
                    Said{"coloured_without_line_breaks", true, REFUSAL_MESSAGE,
                         "Error, insuficient memory",
                         "\x1b[1;31mError, insuficient memory\x1b[0m"}),
    Row_name<Said>);

// Wrapped at any width, the help keeps its words in their order, no line is
// wider than the width, and a continued line is indented.
TEST(Help, WrapsAtWordBoundariesToTheWidth) {
    const std::string help = Output_of([] { Say_help_in(HELP_TEXT.c_str(), 0); });
    ASSERT_EQ(help, HELP_TEXT);
    const auto words = [](const std::string &text) {
        return std::regex_replace(text, std::regex("\\s+"), " ");
    };
    for (const int columns : {20, 40, 60, 80, 120, 200}) {
        const std::string wrapped = Output_of([&] { Say_help_in(HELP_TEXT.c_str(), columns); });
        EXPECT_EQ(words(wrapped), words(HELP_TEXT)) << columns;
        std::istringstream lines(wrapped);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
            EXPECT_NE(line.back(), ' ') << columns << ": " << line;
            // Every line is a line of the help, or one continued, indented.
            const bool own = line.starts_with("-> ") || line.starts_with("(x,y");
            EXPECT_TRUE(own || line.starts_with("   ")) << columns << ": " << line;
        }
        EXPECT_EQ(wrapped == HELP_TEXT, columns == 200) << wrapped;
    }
}

} // namespace
