/*
** The printed picture: its exact size and layout, and how borders, inner
** cells and labels of rectangles show in it.
*/
#include "capture.h"
#include "draw_rectangle.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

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

TEST_F(Picture, ShowsBorderLabelAndInnerCells) {
    Place(1, 1, 4, 3, 7);
    const std::string picture = Picture_of(list);
    ASSERT_EQ(picture.size(), 25u * 161u);
    EXPECT_EQ(Picture_row(picture, 3), "X X X X " + Repeat(". ", 76));
    EXPECT_EQ(Picture_row(picture, 2), "X 7 + X " + Repeat(". ", 76));
    EXPECT_EQ(Picture_row(picture, 1), "X X X X " + Repeat(". ", 76));
    EXPECT_EQ(Picture_row(picture, 4), EMPTY_ROW);
}

TEST_F(Picture, PutsTheLabelAtTheLeftOfTheUpperInnerRow) {
    Place(10, 5, 5, 4, 3);
    const std::string picture = Picture_of(list);
    const std::string left = Repeat(". ", 9);
    const std::string right = Repeat(". ", 66);
    EXPECT_EQ(Picture_row(picture, 8), left + "X X X X X " + right);
    EXPECT_EQ(Picture_row(picture, 7), left + "X 3 + + X " + right);
    EXPECT_EQ(Picture_row(picture, 6), left + "X + + + X " + right);
    EXPECT_EQ(Picture_row(picture, 5), left + "X X X X X " + right);
}

TEST_F(Picture, ASmallestRectangleShowsOnlyItsId) {
    Place(78, 23, 3, 3, 9); // right border in the last column, top border in the top row
    const std::string picture = Picture_of(list);
    EXPECT_EQ(Picture_row(picture, 25), Repeat(". ", 77) + "X X X ");
    EXPECT_EQ(Picture_row(picture, 24), Repeat(". ", 77) + "X 9 X ");
    EXPECT_EQ(Picture_row(picture, 23), Repeat(". ", 77) + "X X X ");
}

TEST_F(Picture, NeighboursShowTwoAdjacentBorderColumns) {
    Place(1, 1, 3, 3, 0);
    Place(4, 1, 4, 3, 1);
    EXPECT_EQ(Picture_row(Picture_of(list), 2), "X 0 X X 1 + X " + Repeat(". ", 73));
}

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

} // namespace
