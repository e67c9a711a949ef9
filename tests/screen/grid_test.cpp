/*
** The grid's writer: what it sends a terminal to take it from the cells
** shown to the cells wanted, for one cell, a row, a window resized, a look,
** and nothing at all when nothing changed.
*/
#include "screen/grid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A cursor move as a terminal of the ANSI kind takes it, 1-based.
const char *Move(int row, int column) {
    static char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", row + 1, column + 1);
    return move;
}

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
        char *bytes = nullptr;
        std::size_t size = 0;
        std::FILE *out = open_memstream(&bytes, &size);
        const std::size_t counted = Write_changes(&grid, 0, grid.rows, out);
        std::fclose(out);
        std::string written(bytes, size);
        std::free(bytes);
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

} // namespace
