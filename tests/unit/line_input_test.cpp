/*
** Reading lines into a line buffer: blank lines, line ends, NUL bytes,
** lines of any length; and lowering their case.
*/
#include "aux.h"
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every line that Get_str_input reads from the text `input`.
Lines Lines_of(const std::string &input) {
    Text_console source(input);
    return Lines_from(&source.console);
}

TEST(GetStrInput, SplitsInputIntoLines) {
    struct Case {
        std::string input;
        Lines lines;
    };
    const std::string nul(1, '\0');
    const std::vector<Case> cases = {
        {"", {}},
        {" \n\n\t \n", {}},
        {"a\nb\n", {"a", "b"}},
        {"\n\n  \t a b  \n", {"a b  "}},       // leading white space and blank lines are skipped
        {"last line", {"last line"}},          // the end of input ends a line
        {"x\r\ny\r\n", {"x", "y"}},            // CRLF
        {"x\r", {"x"}},                        // a CR at the very end
        {"x\ry\n", {"x\ry"}},                  // a CR inside a line stays
        {"ab" + nul + "cd\nef", {"ab", "ef"}}, // NUL ends the text; its line is dropped
        {"ab" + nul + "\r\n", {"ab"}},
        {nul + "x\nok", {"", "ok"}},
        {"\xC3\x89t\xE9\n", {"\xC3\x89t\xE9"}}, // bytes above 127 pass
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Lines_of(c.input), c.lines) << testing::PrintToString(c.input);
    }
}

TEST(GetStrInput, ReadsALineOfSeveralMebibytesWhole) {
    const std::string long_line(5 << 20, 'w');
    EXPECT_EQ(Lines_of(long_line + "\nnext\n"), (Lines{long_line, "next"}));
}

TEST(StrToLower, LowersOnlyAsciiCapitals) {
    std::string text = "CrEaTe 1,1+3,3 \xC3\x89Z@[`{";
    Str_to_lower(text.data());
    EXPECT_EQ(text, "create 1,1+3,3 \xC3\x89z@[`{");
}

} // namespace
