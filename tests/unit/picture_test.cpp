/*
** The printed picture: its exact size and layout, and how borders, inner
** cells and labels of rectangles show in it.
*/
#include "capture.h"
#include "draw_rectangle.h"
#include "row_name.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Repeat(const std::string &cell, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += cell;
    }
    return text;
}

const std::string EMPTY_ROW = Repeat(". ", 80);

// One suite for the picture; its fixture's world is empty unless a test places rectangles.
using Picture = World;

TEST_F(Picture, AnEmptyWorldIsTwentyFiveLinesOfEmptyCells) {
    EXPECT_EQ(Picture_of(nullptr), Repeat("\n" + EMPTY_ROW, 25));
}

TEST_F(Picture, EveryLineIsTheWorldsWidth) {
    Place(1, 1, 4, 3, 7);
    EXPECT_EQ(Picture_of(list).size(), 25u * 161u);
}

struct Placed {
    std::int32_t x, y, l, h, id;
};

struct Drawn_rows {
    const char *name;
    std::vector<Placed> rectangles;
    std::vector<std::pair<int, std::string>> rows; // y, and the row as printed
};

void PrintTo(const Drawn_rows &row, std::ostream *out) {
    *out << row.name;
}

class Drawn : public World, public testing::WithParamInterface<Drawn_rows> {};

// Each rectangle shows its border, its label in its top-left inner cell and
// its other inner cells, in the rows the table gives.
TEST_P(Drawn, ShowsBordersLabelsAndInnerCells) {
    for (const Placed &r : GetParam().rectangles) {
        Place(r.x, r.y, r.l, r.h, r.id);
    }
    const std::string picture = Picture_of(list);
    for (const auto &[y, text] : GetParam().rows) {
        EXPECT_EQ(Picture_row(picture, y), text) << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Drawn,
    testing::Values(Drawn_rows{"border_label_and_inner_cells",
                               {{1, 1, 4, 3, 7}},
                               {{3, "X X X X " + Repeat(". ", 76)},
                                {2, "X 7 + X " + Repeat(". ", 76)},
                                {1, "X X X X " + Repeat(". ", 76)},
                                {4, EMPTY_ROW}}},
                    Drawn_rows{"the_label_at_the_left_of_the_upper_inner_row",
                               {{10, 5, 5, 4, 3}},
                               {{8, Repeat(". ", 9) + "X X X X X " + Repeat(". ", 66)},
                                {7, Repeat(". ", 9) + "X 3 + + X " + Repeat(". ", 66)},
                                {6, Repeat(". ", 9) + "X + + + X " + Repeat(". ", 66)},
                                {5, Repeat(". ", 9) + "X X X X X " + Repeat(". ", 66)}}},
                    // Right border in the last column, top border in the top row.
                    Drawn_rows{"a_smallest_rectangle_shows_only_its_id",
                               {{78, 23, 3, 3, 9}},
                               {{25, Repeat(". ", 77) + "X X X "},
                                {24, Repeat(". ", 77) + "X 9 X "},
                                {23, Repeat(". ", 77) + "X X X "}}},
                    Drawn_rows{"neighbours_show_two_adjacent_border_columns",
                               {{1, 1, 3, 3, 0}, {4, 1, 4, 3, 1}},
                               {{2, "X 0 X X 1 + X " + Repeat(". ", 73)}}}),
    Row_name<Drawn_rows>);

TEST_F(Picture, EachPictureShowsTheMatrixAsItIsNow) {
    // Rows that were drawn before must not leak into a later picture.
    Place(1, 1, 3, 3, 5);
    const std::string first = Picture_of(list);
    list->x = 2; // the same rows, other cells
    const std::string moved = Picture_of(list);
    EXPECT_EQ(Picture_row(moved, 2), ". X 5 X " + Repeat(". ", 76));
    EXPECT_NE(first, moved);
    list->id = 6;
    EXPECT_EQ(Picture_row(Picture_of(list), 2), ". X 6 X " + Repeat(". ", 76));
    EXPECT_EQ(Picture_of(nullptr), Repeat("\n" + EMPTY_ROW, 25));
}

TEST_F(Picture, ColoursAddAttributesAndChangeNoCharacter) {
    Place(1, 1, 4, 3, 7);
    Place(5, 1, 3, 3, 2);
    const std::string plain = Picture_of(list);
    Set_picture_style(Picture_style{true, false});
    const std::string coloured = Picture_of(list);
    Set_picture_style(Picture_style{false, false});
    const std::regex attributes("\x1b\\[[0-9;]*m");
    EXPECT_EQ(std::regex_replace(coloured, attributes, ""), plain);
    // Every line ends with a reset, just before the next line break.
    EXPECT_EQ(std::regex_replace(coloured, std::regex("\x1b\\[0m\n"), "").find('\n'),
              0u); // only the first line break is left, the one starting the picture
    EXPECT_EQ(coloured.substr(coloured.size() - 4), "\x1b[0m");
    // The floor row: bold border, the inside in each id's colour, empty cells dim.
    const std::string row = coloured.substr(coloured.rfind('\n') + 1);
    const std::string floor = "\x1b[0;1mX X X X X X X \x1b[0;2m. . ";
    EXPECT_EQ(row.substr(0, floor.size()), floor);
    const std::string middle = coloured.substr(0, coloured.rfind('\n'));
    const std::string label_row = middle.substr(middle.rfind('\n') + 1);
    const std::string labels =
        "\x1b[0;1mX \x1b[0;92m7 + \x1b[0;1mX X \x1b[0;33m2 \x1b[0;1mX \x1b[0;2m. ";
    EXPECT_EQ(label_row.substr(0, labels.size()), labels);
}

TEST_F(Picture, EveryIdHasAColourOfItsOwnAsAWellFormedAttribute) {
    for (std::int32_t id = 0; id < MAX_RECTANGLES; ++id) {
        Place(1 + 5 * id, 1, 4, 3, id);
    }
    Set_picture_style(Picture_style{true, false});
    const std::string coloured = Picture_of(list);
    Set_picture_style(Picture_style{false, false});
    // The label row: each id's digit comes right after its colour, a reset
    // and one foreground colour of the basic sixteen, and the inner cell
    // after it is in the same colour (id 0's as much as the others').
    const std::string middle = coloured.substr(0, coloured.rfind('\n'));
    const std::string label_row = middle.substr(middle.rfind('\n') + 1);
    const std::regex label("\x1b\\[0;(3[0-7]|9[0-7])m([0-9]) \\+ \x1b\\[0;1mX ");
    std::set<std::string> colours;
    std::set<std::string> ids;
    for (auto match = std::sregex_iterator(label_row.begin(), label_row.end(), label);
         match != std::sregex_iterator(); ++match) {
        colours.insert((*match)[1]);
        ids.insert((*match)[2]);
    }
    EXPECT_EQ(ids.size(), 10u) << testing::PrintToString(label_row);
    EXPECT_EQ(colours.size(), 10u) << testing::PrintToString(label_row);
}

// Each id's colour, as a table: red, green, yellow, blue, magenta, cyan,
// then bright red, green, blue and magenta.
struct Id_colour {
    const char *name;
    std::int32_t id;
    std::string attributes;
};

void PrintTo(const Id_colour &row, std::ostream *out) {
    *out << row.name;
}

class IdColours : public World, public testing::WithParamInterface<Id_colour> {};

TEST_P(IdColours, ColourTheLabelAndTheInside) {
    Place(1, 1, 4, 3, GetParam().id);
    Set_picture_style(Picture_style{true, false});
    const std::string coloured = Picture_of(list);
    Set_picture_style(Picture_style{false, false});
    const std::string middle = coloured.substr(0, coloured.rfind('\n'));
    const std::string label_row = middle.substr(middle.rfind('\n') + 1);
    const std::string expected =
        "\x1b[0;1mX " + GetParam().attributes + std::to_string(GetParam().id) + " + \x1b[0;1mX ";
    EXPECT_EQ(label_row.substr(0, expected.size()), expected) << testing::PrintToString(label_row);
}

INSTANTIATE_TEST_SUITE_P(
    EachId, IdColours,
    testing::Values(Id_colour{"id_0", 0, "\x1b[0;31m"}, Id_colour{"id_1", 1, "\x1b[0;32m"},
                    Id_colour{"id_2", 2, "\x1b[0;33m"}, Id_colour{"id_3", 3, "\x1b[0;34m"},
                    Id_colour{"id_4", 4, "\x1b[0;35m"}, Id_colour{"id_5", 5, "\x1b[0;36m"},
                    Id_colour{"id_6", 6, "\x1b[0;91m"}, Id_colour{"id_7", 7, "\x1b[0;92m"},
                    Id_colour{"id_8", 8, "\x1b[0;94m"}, Id_colour{"id_9", 9, "\x1b[0;95m"}),
    Row_name<Id_colour>);

TEST_F(Picture, TheNarrowPictureIsThePlainOneWithoutTheSpaceOfEachCell) {
    Place(1, 1, 4, 3, 7);
    Place(20, 1, 3, 5, 2);
    Place(78, 23, 3, 3, 9);
    const std::string plain = Picture_of(list);
    for (const bool colours : {false, true}) {
        Set_picture_style(Picture_style{colours, true});
        const std::string narrow = Picture_of(list);
        Set_picture_style(Picture_style{false, false});
        std::string expected;
        // Each line: its line break, then every cell's character without its space.
        for (std::size_t at = 0; at < plain.size(); at += 1 + 2 * WORLD_COLUMNS) {
            expected += '\n';
            for (std::size_t cell = 0; cell < WORLD_COLUMNS; ++cell) {
                expected += plain[at + 1 + 2 * cell];
            }
        }
        EXPECT_EQ(std::regex_replace(narrow, std::regex("\x1b\\[[0-9;]*m"), ""), expected)
            << (colours ? "coloured" : "plain");
    }
}

// A turn prints the picture it keeps of the world, painting only the rows
// that changed; whatever the turns before it, it is the matrix's picture.
TEST_F(Picture, ATurnPrintsWhatTheMatrixShows) {
    Matrix matrix;
    const auto turn = [&](Coordinate command) {
        const std::string output =
            Output_of([&] { list = Apply_command(list, &command, &matrix); });
        return output.substr(output.size() - 25 * 161);
    };
    const Coordinate miss{ACTION_DELETE, 80, 25, 0, 0, 0};
    EXPECT_EQ(turn(miss), Picture_of(list));
    const Coordinate turns[] = {
        {ACTION_CREATE, 1, 1, 4, 3, 0},
        {ACTION_CREATE, 10, 8, 3, 5, 0}, // falls to the floor
        {ACTION_CREATE, 1, 10, 4, 3, 0}, // falls onto the first
        {ACTION_DELETE, 1, 1, 0, 0, 0},  // the one on it falls: rows left and entered
        {ACTION_MOVE_RIGHT, 1, 1, 0, 0, 30},
        miss,
        {ACTION_MOVE_LEFT, 31, 1, 0, 0, 1},
        {ACTION_DELETE, 11, 1, 0, 0, 0},
        miss,
    };
    for (const Coordinate &command : turns) {
        const std::string printed = turn(command); // before the list is drawn
        EXPECT_EQ(printed, Picture_of(list)) << command.action << command.x;
    }
}

// A seeded random walk of commands: creations (refused ones among them, by
// overlap and by the limit), moves and deletions, hits and misses. After
// every turn the picture the turn painted row by row is the matrix's.
TEST_F(Picture, ARandomWalkOfTurnsPrintsWhatTheMatrixShowsEachTime) {
    Matrix matrix;
    std::mt19937 random(20261225);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int step = 0; step < 3000; ++step) {
        Coordinate command{};
        switch (between(0, 3)) {
        case 0:
        case 1: {
            const int l = between(3, 12);
            const int h = between(3, 6);
            command = {ACTION_CREATE, between(1, 81 - l), between(1, 26 - h), l, h, 0};
            break;
        }
        case 2:
            command = {between(0, 1) == 0 ? ACTION_MOVE_RIGHT : ACTION_MOVE_LEFT,
                       between(1, 80),
                       between(1, 8),
                       0,
                       0,
                       between(1, 20)};
            break;
        default:
            command = {ACTION_DELETE, between(1, 80), between(1, 8), 0, 0, 0};
            break;
        }
        const std::string output =
            Output_of([&] { list = Apply_command(list, &command, &matrix); });
        ASSERT_GE(output.size(), 25u * 161u);
        ASSERT_EQ(output.substr(output.size() - 25 * 161), Picture_of(list))
            << "step " << step << ": " << command.action << " " << command.x << "," << command.y;
    }
}

// A list changed by hand between two turns is drawn whole once the turns
// are told, also one they cannot keep as a shape (two rectangles with one id).
TEST_F(Picture, ATurnAfterAChangeByHandPrintsTheListAsItIs) {
    Matrix matrix;
    const Coordinate miss{ACTION_DELETE, 80, 25, 0, 0, 0};
    const auto turn = [&] {
        Forget_played_world();
        const std::string output = Output_of([&] { list = Apply_command(list, &miss, &matrix); });
        return output.substr(output.size() - 25 * 161);
    };
    EXPECT_EQ(turn(), Picture_of(list));
    Place(1, 1, 4, 3, 7);
    EXPECT_EQ(turn(), Picture_of(list));
    Place(10, 1, 3, 5, 7); // the same id again
    EXPECT_EQ(turn(), Picture_of(list));
    list->x = 20;
    EXPECT_EQ(turn(), Picture_of(list));
    Place(40, 1, 3, 3, 2);
    list->next->id = 3;
    EXPECT_EQ(turn(), Picture_of(list));
}

// ---- The rulers and the window ----

struct Window_layout {
    const char *name;
    int columns;
    bool narrow;
    bool row_numbers;
    int shown_columns;
};

void PrintTo(const Window_layout &row, std::ostream *out) {
    *out << row.name;
}

class WindowLayout : public testing::TestWithParam<Window_layout> {};

// The widest form that fits, the row numbers only where they fit beside it,
// and rows cut only below the world's 80 columns.
TEST_P(WindowLayout, IsTheWidestThatFits) {
    const Window_layout &row = GetParam();
    for (const bool colours : {false, true}) {
        const Picture_style style = Style_for_window(row.columns, colours);
        EXPECT_EQ(style.colours, colours);
        EXPECT_TRUE(style.column_ruler);
        EXPECT_EQ(style.narrow, row.narrow);
        EXPECT_EQ(style.row_numbers, row.row_numbers);
        EXPECT_EQ(style.shown_columns, row.shown_columns);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, WindowLayout,
                         testing::Values(Window_layout{"unknown", 0, false, true, 80},
                                         Window_layout{"columns_200", 200, false, true, 80},
                                         Window_layout{"columns_163", 163, false, true, 80},
                                         Window_layout{"columns_162", 162, false, false, 80},
                                         Window_layout{"columns_160", 160, false, false, 80},
                                         Window_layout{"columns_159", 159, true, true, 80},
                                         Window_layout{"columns_120", 120, true, true, 80},
                                         Window_layout{"columns_83", 83, true, true, 80},
                                         Window_layout{"columns_82", 82, true, false, 80},
                                         Window_layout{"columns_80", 80, true, false, 80},
                                         Window_layout{"columns_79", 79, true, false, 79},
                                         Window_layout{"columns_1", 1, true, false, 1}),
                         Row_name<Window_layout>);

// The lines of `picture` without their attributes, the first (empty) one left out.
std::vector<std::string> Lines_of(const std::string &picture) {
    const std::string plain = std::regex_replace(picture, std::regex("\x1b\\[[0-9;]*m"), "");
    std::vector<std::string> lines;
    std::size_t at = plain.find('\n');
    while (at != std::string::npos) {
        const std::size_t next = plain.find('\n', at + 1);
        lines.push_back(plain.substr(at + 1, next == std::string::npos ? next : next - at - 1));
        at = next;
    }
    return lines;
}

// Every row's number stands before it, and each column's number under it,
// tens above units: a cell's coordinates are read straight off the screen.
TEST_F(Picture, TheRulersNameEveryCellsRowAndColumn) {
    Place(30, 2, 12, 3, 4); // columns 30 to 41, rows 2 to 4
    for (const int columns : {200, 120}) {
        for (const bool colours : {false, true}) {
            Set_picture_style(Style_for_window(columns, colours));
            const std::vector<std::string> lines = Lines_of(Picture_of(list));
            Set_picture_style(Picture_style{});
            const int cell = columns >= 163 ? 2 : 1; // a cell's width
            ASSERT_EQ(lines.size(), 27u) << columns;
            for (int y = 1; y <= 25; ++y) {
                const std::string &line = lines[static_cast<std::size_t>(25 - y)];
                EXPECT_EQ(std::stoi(line.substr(0, 3)), y) << columns << ": " << line;
            }
            const std::string &tens = lines[25];
            const std::string &units = lines[26];
            for (int x = 1; x <= 80; ++x) {
                const auto at = static_cast<std::size_t>(3 + cell * (x - 1));
                const char ten = x >= 10 ? static_cast<char>('0' + x / 10) : ' ';
                EXPECT_EQ(tens[at], ten) << columns << ", column " << x;
                EXPECT_EQ(units[at], static_cast<char>('0' + x % 10))
                    << columns << ", column " << x;
            }
            // The rectangle's label, in its top-left inner cell at (31, 3).
            const std::string &row_3 = lines[25 - 3];
            EXPECT_EQ(row_3[static_cast<std::size_t>(3 + cell * 30)], '4') << columns;
        }
    }
}

// Nothing of the picture is wider than the window: below 80 columns each row
// is cut at its edge and one line says how many columns are hidden.
TEST_F(Picture, NoLineIsWiderThanTheWindow) {
    Place(70, 1, 11, 3, 1);
    for (const int columns : {200, 163, 162, 160, 159, 83, 82, 80, 79, 40, 1}) {
        for (const bool colours : {false, true}) {
            Set_picture_style(Style_for_window(columns, colours));
            const std::vector<std::string> lines = Lines_of(Picture_of(list));
            Set_picture_style(Picture_style{});
            for (const std::string &line : lines) {
                EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
            }
            if (columns < 80) {
                const std::string hidden = std::to_string(80 - columns) + " columns hidden";
                EXPECT_EQ(lines.back(), hidden.substr(0, static_cast<std::size_t>(columns)));
                // The floor row is the narrow one, cut at the window's edge.
                const std::string floor = std::string(69, '.') + std::string(11, 'X');
                EXPECT_EQ(lines[24], floor.substr(0, static_cast<std::size_t>(columns)));
            }
        }
    }
}

} // namespace
