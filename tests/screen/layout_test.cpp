/*
** The screen's layout as text, for a table of windows and worlds: each row
** plays its lines, draws the window as the screen would for the next line
** (with a line typed, if the row has one), and compares every row of the
** window with its file in layouts/; a row in colour has each row's looks
** under it, a letter a cell (see Grid_looks). RECTWORLD_WRITE_LAYOUTS=1 writes the
** files instead, for a layout changed on purpose: read them before keeping.
*/
#include "scene.h"

#include "row_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Window_case {
    const char *name;
    int rows;
    int columns;
    std::vector<std::string> lines;
    std::string typed;
    int pages = 0; // PgUp (1 a page) or PgDn (-1) after the lines
    bool colours = false;
};

void PrintTo(const Window_case &row, std::ostream *out) {
    *out << row.columns << "x" << row.rows;
}

const std::vector<std::string> THREE = {"create 3,1+5,4", "create 8,10+4,3", "create 4,9+3,3"};

// The lines of a stack 19 rows high and one beside it.
const std::vector<std::string> STACK = {"create 1,1+6,6", "create 1,20+6,6", "create 1,19+6,7",
                                        "create 40,1+5,3"};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class Layouts : public testing::TestWithParam<Window_case> {};

TEST_P(Layouts, DrawTheWindowAsItsFileShowsIt) {
    const Window_case &row = GetParam();
    Test_scene test;
    Open_test_scene(&test, row.colours);
    for (const std::string &line : row.lines) {
        Play(&test, line);
    }
    if (row.pages != 0) {
        Page_the_view(&test.scene, row.rows, row.columns, row.pages);
    }
    Draw(&test, row.rows, row.columns, row.typed);
    std::string drawn;
    const std::vector<std::string> texts = Grid_text(test.grid);
    for (std::size_t at = 0; at < texts.size(); ++at) {
        drawn += texts[at] + "|\n";
        if (row.colours) {
            drawn += Grid_looks(test.grid, static_cast<int>(at)) + "|\n";
        }
    }
    Close_test_scene(&test);
    const std::string path = std::string(RECTWORLD_LAYOUTS) + "/" + row.name + ".txt";
    const char *write = std::getenv("RECTWORLD_WRITE_LAYOUTS");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path) << drawn;
        GTEST_SKIP() << "written: " << path;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << "no layout file " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(drawn, expected.str());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Layouts,
    testing::Values(
        Window_case{"empty_80x24", 24, 80, {}, ""}, Window_case{"three_80x24", 24, 80, THREE, ""},
        Window_case{"a_creation_typed_80x24", 24, 80, THREE, "create 30,1+12,3"},
        Window_case{"a_delete_typed_80x24", 24, 80, THREE, "delete 4,2"},
        Window_case{"a_move_typed_80x24", 24, 80, THREE, "moveright 9,2+5"},
        Window_case{"a_refusal_typed_80x24", 24, 80, THREE, "create 0,1+3,3"},
        Window_case{"a_refused_turn_80x24", 24, 80, Joined(THREE, {"moveleft 4,9+40"}), ""},
        Window_case{"help_on_an_empty_world_80x21", 21, 80, {"help"}, ""},
        Window_case{"help_over_the_world_80x24", 24, 80, Joined(STACK, {"help"}), ""},
        Window_case{"a_tall_stack_80x24", 24, 80, STACK, ""},
        Window_case{"a_tall_stack_typed_80x24", 24, 80, STACK, "create 32,22+8,4"},
        Window_case{"a_tall_stack_80x16", 16, 80, STACK, ""},
        Window_case{"a_tall_stack_paged_down_80x16", 16, 80, STACK, "", -1},
        Window_case{"a_long_log_80x24",
                    24,
                    80,
                    {"create 1,1+3,3", "create 2,2+3,3", "delete 70,1", "moveright 1,1+80",
                     "create 5,1+3,3", "create 9,1+3,3", "bogus", "create 1,1+2,3"},
                    ""},
        Window_case{"three_100x30", 30, 100, THREE, ""},
        Window_case{"three_60x20", 20, 60, THREE, "create 70,1+3,3"},
        Window_case{"three_200x50", 50, 200, THREE, ""},
        Window_case{"too_small_39x11", 11, 39, THREE, ""},
        // The smallest window the game plays in, and the fewest rows that
        // leave room for the prompt's text above the line.
        Window_case{"three_40x12", 12, 40, THREE, ""},
        // Small windows play: the echo and the newest message in view.
        Window_case{"a_refusal_at_80x10", 10, 80, Joined(THREE, {"delete 30,1"}), ""},
        Window_case{"help_at_80x10", 10, 80, Joined(THREE, {"help"}), ""},
        Window_case{"three_20x8", 8, 20, THREE, "create 15,1+3,3"},
        Window_case{"a_warning_at_80x2", 2, 80, THREE, ""},
        Window_case{"the_line_alone_at_80x1", 1, 80, THREE, ""},
        Window_case{"the_prompt_just_shown_80x15", 15, 80, THREE, ""},
        // Every look: the status line reversed, empty cells and rulers dim,
        // borders bold, each id's inside and label in its colour, the
        // ghost reversed, a refusal red and a warning yellow in the log,
        // the turns before the last dim.
        Window_case{"every_look_in_colour_80x24", 24, 80,
                    Joined(THREE, {"create 20,1+4,3", "create 24,1+4,3", "create 40,1+3,3",
                                   "create 50,1+3,3", "create 60,1+3,3", "create 0,1+3,3"}),
                    "moveright 9,2+5", 0, true},
        Window_case{"a_warning_in_colour_80x24", 24, 80,
                    Joined(THREE, {"create 0,1+3,3", "create 20,1+4,3", "create 24,1+4,3"}), "", 0,
                    true}),
    Row_name<Window_case>);

} // namespace
