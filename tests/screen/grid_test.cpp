/*
** The grid's writer: what it sends a terminal to take it from the cells
** shown to the cells wanted, for one cell, a row, a window resized, a look,
** rows that moved, and nothing at all when nothing changed.
*/
#include "screen/grid.h"

#include "ansi.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Writer : public testing::Test {
  protected:
    void SetUp() override {
        grid.colours = true;
        std::strcpy(grid.strings.clear_line, "\033[K");
        grid.strings.move = Move;
        ASSERT_TRUE(Size_grid(&grid, 3, 10));
    }
    void TearDown() override {
        Free_grid(&grid);
    }

    // What Write_changes sends for the whole window, and its count.
    std::string Written() {
        std::size_t counted = 0;
        const std::string written = Written_changes(&grid, 0, grid.rows, &counted);
        EXPECT_EQ(counted, written.size());
        return written;
    }

    Grid grid{};
};

TEST_F(Writer, WritesAnUnknownWindowWholeThenNothingWhereNothingChanged) {
    Put_cells(&grid, 1, 2, "ab", nullptr, 2, LOOK_PLAIN);
    EXPECT_EQ(Written(), "\033[1;1H\033[0m\033[K\033[2;1H  ab\033[K\033[3;1H\033[K");
    EXPECT_FALSE(Grid_changed(&grid, 0, grid.rows));
    EXPECT_EQ(Written(), "");
}

TEST_F(Writer, WritesOneChangedCellWithItsLookAndResetsAfter) {
    Grid_cleared(&grid);
    Put_cells(&grid, 2, 4, "X", nullptr, 1, LOOK_BORDER);
    EXPECT_TRUE(Grid_changed(&grid, 0, grid.rows));
    EXPECT_EQ(Written(), "\033[3;5H\033[0;1mX\033[0m");
}

TEST_F(Writer, WritesNearRunsAsOneAndClearsWhatARowNoLongerHolds) {
    Grid_cleared(&grid);
    Put_cells(&grid, 0, 0, "abcdefghij", nullptr, 10, LOOK_PLAIN);
    Written();
    // b and e changed, three cells apart: one run; the row ends at f.
    Blank_grid(&grid);
    Put_cells(&grid, 0, 0, "aBcdEf", nullptr, 6, LOOK_PLAIN);
    EXPECT_EQ(Written(), "\033[1;2H\033[0mBcdE\033[1;7H\033[K");
    // One cell fewer at the end is a clear too.
    Put_cells(&grid, 0, 0, "aBcdEf", nullptr, 6, LOOK_PLAIN);
    Put_cells(&grid, 0, 6, "ghij", nullptr, 4, LOOK_PLAIN);
    Written();
    Put_cells(&grid, 0, 9, " ", nullptr, 1, LOOK_PLAIN);
    EXPECT_EQ(Written(), "\033[1;10H\033[0m\033[K");
}

TEST_F(Writer, WithoutColoursWritesResetsAlone) {
    grid.colours = false;
    Grid_cleared(&grid);
    Put_cells(&grid, 0, 0, "X", nullptr, 1, LOOK_REFUSAL);
    EXPECT_EQ(Written(), "\033[1;1H\033[0mX");
}

TEST_F(Writer, AResizedWindowIsWrittenWholeAndARowForgottenAgain) {
    Grid_cleared(&grid);
    Written();
    ASSERT_TRUE(Size_grid(&grid, 2, 4));
    Put_cells(&grid, 0, 0, "abcdefgh", nullptr, 8, LOOK_PLAIN);
    EXPECT_EQ(Written(), "\033[1;1H\033[0mabcd\033[2;1H\033[K");
    Forget_row(&grid, 0);
    EXPECT_EQ(Written(), "\033[1;1H\033[0mabcd");
}

TEST_F(Writer, ShowsABytePastPrintableAsAQuestionMark) {
    Grid_cleared(&grid);
    Put_cells(&grid, 0, 0, "\xc3\xa9\t", nullptr, 3, LOOK_PLAIN);
    EXPECT_EQ(Written(), "\033[1;1H\033[0m???");
}

// A region's move that costs more than a few rows: the region set twice.
const char *Long_region(int first, int last) {
    static char region[64];
    std::snprintf(region, sizeof region, "\033[%d;%dr\033[%d;%dr", first + 1, last + 1, first + 1,
                  last + 1);
    return region;
}

// A window of 6 rows whose last two are the scroll region kept for the
// line, with rows 0 to 3 shown, each row of ten cells in two looks.
class Moved_rows : public Writer {
  protected:
    void SetUp() override {
        Writer::SetUp();
        grid.strings.region = Region;
        grid.strings.insert_lines = Insert_lines;
        grid.strings.delete_lines = Delete_lines;
        grid.region_kept = true;
        grid.region_first = 4;
        grid.region_last = 5;
        ASSERT_TRUE(Size_grid(&grid, 6, 10));
        Grid_cleared(&grid);
        for (int row = 0; row < 4; ++row) {
            Put_row(row, row);
        }
        Painted();
    }

    // What a paint writes: every row but the line's.
    std::string Painted() {
        return Written_changes(&grid, 0, grid.rows - 1);
    }

    // Row `row` of what was drawn, on `at`: its letter in the border's and
    // the id's looks by turns, so that each cell costs its attributes.
    void Put_row(int at, int row) {
        const char letter[] = {static_cast<char>('a' + row), '\0'};
        for (int column = 0; column < 10; ++column) {
            Put_cells(&grid, at, column, letter, nullptr, 1,
                      column % 2 == 0 ? LOOK_BORDER : static_cast<Look>(LOOK_ID + 1));
        }
    }
};

TEST_F(Moved_rows, RowsThatMovedDownOrUpAreMovedByTheTerminal) {
    // Down one, a new row on top: the terminal puts a line in at the top of
    // a region of rows 0 to 4; only the new row is written.
    Blank_grid(&grid);
    Put_cells(&grid, 0, 0, "new", nullptr, 3, LOOK_PLAIN);
    for (int row = 0; row < 4; ++row) {
        Put_row(row + 1, row);
    }
    EXPECT_EQ(Painted(), "\033[0m\033[1;5r\033[1;1H\033[1L\033[5;6r\033[1;1Hnew");
    // Up two: the lines are taken out at the top of rows 0 to 4, and the
    // two rows at the bottom, blank now, are blank as wanted.
    Blank_grid(&grid);
    for (int row = 1; row < 4; ++row) {
        Put_row(row - 1, row);
    }
    Put_cells(&grid, 0, 0, "new", nullptr, 0, LOOK_PLAIN);
    EXPECT_EQ(Painted(), "\033[0m\033[1;5r\033[1;1H\033[2M\033[5;6r");
    EXPECT_FALSE(Grid_changed(&grid, 0, grid.rows - 1));
}

TEST_F(Moved_rows, RowsAreWrittenWhereMovingThemCostsMoreOrCannotBeDone) {
    // Two short rows moved down one, where the region's move costs more
    // than writing them.
    grid.strings.region = Long_region;
    Blank_grid(&grid);
    Put_cells(&grid, 1, 0, "a", nullptr, 1, LOOK_PLAIN);
    Put_cells(&grid, 2, 0, "b", nullptr, 1, LOOK_PLAIN);
    Painted();
    Blank_grid(&grid);
    Put_cells(&grid, 2, 0, "a", nullptr, 1, LOOK_PLAIN);
    Put_cells(&grid, 3, 0, "b", nullptr, 1, LOOK_PLAIN);
    EXPECT_EQ(Painted(), "\033[2;1H\033[0m\033[K\033[3;1Ha\033[4;1Hb");
    // A terminal without the region's strings gets the rows written.
    grid.strings.region = nullptr;
    grid.strings.insert_lines = nullptr;
    Blank_grid(&grid);
    for (int row = 0; row < 4; ++row) {
        Put_row(row, row);
    }
    Painted();
    Blank_grid(&grid);
    for (int row = 0; row < 3; ++row) {
        Put_row(row + 1, row);
    }
    EXPECT_EQ(Painted().find("\033[1L"), std::string::npos);
}

} // namespace
