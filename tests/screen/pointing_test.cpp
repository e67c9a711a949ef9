/*
** Pointing at the world drawn at 80x24, without a terminal: the line that a
** press, a drag, a release, a right click and Shift+arrows write, the cell
** the status line names, the wheel, and the view held still under a drag.
*/
#include "scene.h"

#include "row_name.h"

#include "line_reading.h"
#include "screen/pointing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int ROWS = 24;
constexpr int COLUMNS = 80;

// The README's world: a rectangle over columns 3-7 and rows 1-4, one over
// 8-11 and 1-3 (it falls to the floor), and one over 4-6 and 5-7 on the first.
const char *const WORLD[] = {"create 3,1+5,4", "create 8,10+4,3", "create 4,9+3,3"};

// Where the world's cell x,y is drawn in `grid`, read off the drawing as a
// person reads it, never from the layout the code under test works with:
// its column where the ruler's tens and units under the world spell x, its
// row counted up from the floor (the row above the ruler) from the bottom
// row the status line names. A cell past the view's edges is where the
// drawing's rows and columns would go on.
Pointer Drawn_at(const Grid &grid, Pointer_kind kind, int button, int x, int y) {
    const std::vector<std::string> text = Grid_text(grid);
    // The units of the ruler: the lowest row whose digits count up by one,
    // a column or two apart, over ten columns at least.
    for (int units = static_cast<int>(text.size()) - 1; units >= 2; --units) {
        const std::string &row = text[static_cast<std::size_t>(units)];
        std::vector<int> columns;
        for (std::size_t at = 0; at < row.size(); ++at) {
            if (row[at] >= '0' && row[at] <= '9') {
                columns.push_back(static_cast<int>(at));
            }
        }
        if (columns.size() < 10) {
            continue;
        }
        const int step = columns[1] - columns[0];
        bool counts = step == 1 || step == 2;
        for (std::size_t at = 1; counts && at < columns.size(); ++at) {
            counts = columns[at] - columns[at - 1] == step &&
                     (row[static_cast<std::size_t>(columns[at])] - '0') ==
                         (row[static_cast<std::size_t>(columns[at - 1])] - '0' + 1) % 10;
        }
        if (!counts) {
            continue;
        }
        const std::string &tens = text[static_cast<std::size_t>(units - 1)];
        const auto tens_at = [&](int column) {
            const auto at = static_cast<std::size_t>(column);
            return at < tens.size() && tens[at] >= '0' && tens[at] <= '9' ? tens[at] - '0' : 0;
        };
        const int first = columns[0];
        const int first_x = tens_at(first) * 10 + (row[static_cast<std::size_t>(first)] - '0');
        const int column = first + (x - first_x) * step;
        // The status line names the rows shown, the lowest first.
        const std::string &status = text[0];
        const std::size_t rows_at = status.find("rows ");
        EXPECT_NE(rows_at, std::string::npos) << status;
        const int bottom =
            rows_at == std::string::npos ? 1 : std::atoi(status.c_str() + rows_at + 5);
        const int floor = units - 2;
        return Pointer{kind, button, column, floor - (y - bottom), 0, 0};
    }
    ADD_FAILURE() << "no ruler is drawn";
    return Pointer{};
}

struct Pointed {
    Test_scene test;
    std::string line;
    std::size_t cursor = 0;

    Pointed() {
        Open_test_scene(&test, true);
        for (const char *played : WORLD) {
            Play(&test, played);
        }
        Draw(&test, ROWS, COLUMNS);
    }
    Pointed(const Pointed &) = delete;
    Pointed &operator=(const Pointed &) = delete;
    ~Pointed() {
        Close_test_scene(&test);
    }

    Layout Shown() const {
        return Lay_out(&test.scene, ROWS, COLUMNS);
    }

    // The window's cell that shows the world's cell x,y, as drawn now.
    Pointer At(Pointer_kind kind, int button, int x, int y) const {
        return Drawn_at(test.grid, kind, button, x, y);
    }

    // The pointer as the screen answers it: the edit made, and the line
    // drawn again with its preview.
    bool Answer(const Pointer &pointer) {
        Line_edit edit{};
        const bool changed =
            Point(&test.scene, ROWS, COLUMNS, pointer, line.data(), line.size(), cursor, &edit);
        if (edit.given) {
            EXPECT_LE(edit.start, edit.end);
            EXPECT_LE(edit.end, line.size());
            line.replace(edit.start, edit.end - edit.start, edit.text, edit.size);
            cursor = edit.cursor;
        }
        Draw(&test, ROWS, COLUMNS, line);
        return changed || edit.given;
    }
};

// A gesture: what it does, at which world cell ('P' press, 'D' drag, 'R'
// release, 'N' a nudge of x,y by step_x, step), with which button.
struct Step {
    char what;
    int x;
    int y;
    int button = POINTER_LEFT;
};

struct Gesture {
    const char *name;
    std::string before; // the line, the cursor at its end unless `cursor` says
    std::vector<Step> steps;
    std::string after;
    std::size_t cursor_after;
    long cursor = -1;
};

void PrintTo(const Gesture &row, std::ostream *out) {
    *out << row.name;
}

class Gestures : public testing::TestWithParam<Gesture> {};

TEST_P(Gestures, WriteTheLineAPersonWouldType) {
    const Gesture &row = GetParam();
    Pointed pointed;
    pointed.line = row.before;
    pointed.cursor = row.cursor >= 0 ? static_cast<std::size_t>(row.cursor) : row.before.size();
    Draw(&pointed.test, ROWS, COLUMNS, pointed.line);
    for (const Step &step : row.steps) {
        switch (step.what) {
        case 'P':
            pointed.Answer(pointed.At(POINTER_PRESS, step.button, step.x, step.y));
            break;
        case 'D':
            pointed.Answer(pointed.At(POINTER_DRAG, step.button, step.x, step.y));
            break;
        case 'R':
            pointed.Answer(pointed.At(POINTER_RELEASE, step.button, step.x, step.y));
            break;
        case 'N':
            pointed.Answer(Pointer{POINTER_NUDGE, 0, 0, 0, step.x, step.y});
            break;
        default:
            FAIL() << "no such step";
        }
    }
    EXPECT_EQ(pointed.line, row.after);
    EXPECT_EQ(pointed.cursor, row.cursor_after);
}

INSTANTIATE_TEST_SUITE_P(
    Each, Gestures,
    testing::Values(
        // A drag over empty cells spans a box from its bottom-left corner,
        // whichever way it goes; one under 3x3 is written all the same, for
        // the preview to refuse as it would a typed one.
        Gesture{"a_drag_up_and_right_creates",
                "",
                {{'P', 30, 2}, {'D', 31, 3}, {'D', 33, 4}, {'R', 33, 4}},
                "create 30,2+4,3",
                15},
        Gesture{"a_drag_down_and_left_creates_the_same_box",
                "moveleft 1,1+3",
                {{'P', 33, 4}, {'D', 30, 2}, {'R', 30, 2}},
                "create 30,2+4,3",
                15},
        Gesture{"a_small_drag_writes_a_small_box",
                "",
                {{'P', 30, 2}, {'D', 31, 2}},
                "create 30,2+2,1",
                15},
        // A drag from inside a rectangle moves it sideways by the columns dragged.
        Gesture{"a_drag_in_a_rectangle_moves_it_right",
                "",
                {{'P', 4, 2}, {'D', 5, 3}, {'D', 9, 2}, {'R', 9, 2}},
                "moveright 4,2+5",
                15},
        Gesture{"a_drag_in_a_rectangle_moves_it_left",
                "",
                {{'P', 9, 2}, {'D', 6, 2}, {'R', 6, 2}},
                "moveleft 9,2+3",
                14},
        Gesture{"a_drag_back_to_its_column_gives_the_line_back",
                "help",
                {{'P', 4, 2}, {'D', 6, 2}, {'D', 4, 3}, {'R', 4, 3}},
                "help",
                4},
        // A click writes its cell's x,y into the command's, or at the cursor.
        // Past the world's edges (the ruler, the messages, the status line,
        // beyond the columns), the pointer is at the edge nearest it: a box
        // stays in the world, a move goes as far as the world lets it.
        Gesture{"a_drag_into_the_ruler_stops_at_the_floor",
                "",
                {{'P', 60, 3}, {'D', 65, -1}, {'R', 65, -1}},
                "create 60,1+6,3",
                15},
        Gesture{"a_drag_into_the_messages_stops_at_the_floor",
                "",
                {{'P', 60, 4}, {'D', 63, -5}, {'R', 63, -5}},
                "create 60,1+4,4",
                15},
        Gesture{"a_drag_past_the_right_side_stops_at_column_80",
                "",
                {{'P', 75, 3}, {'D', 97, 1}, {'R', 97, 1}},
                "create 75,1+6,3",
                15},
        Gesture{"a_move_past_the_right_side_goes_as_far_as_it_can",
                "",
                {{'P', 9, 2}, {'D', 120, 2}, {'R', 120, 2}},
                "moveright 9,2+69",
                16},
        Gesture{"a_move_past_the_left_side_goes_as_far_as_it_can",
                "",
                {{'P', 9, 2}, {'D', -6, 2}, {'R', -6, 2}},
                "moveleft 9,2+7",
                14},
        Gesture{"a_click_after_create", "create ", {{'P', 30, 5}, {'R', 30, 5}}, "create 30,5", 11},
        Gesture{"a_double_click_writes_its_cell_once",
                "",
                {{'P', 30, 6}, {'R', 30, 6}, {'P', 30, 6}, {'R', 30, 6}},
                "30,6",
                4},
        Gesture{"a_click_after_a_word_with_no_space",
                "moveright",
                {{'P', 30, 5}, {'R', 30, 5}},
                "moveright 30,5",
                14},
        Gesture{"a_click_replaces_the_x_y_typed",
                "create 10,5+3,3",
                {{'P', 30, 5}, {'R', 30, 5}},
                "create 30,5+3,3",
                15},
        Gesture{"a_click_replaces_an_x_typed_alone_and_its_comma",
                "moveleft 7,+3",
                {{'P', 30, 5}, {'R', 30, 5}},
                "moveleft 30,5+3",
                15},
        Gesture{"a_click_after_delete_and_an_x",
                "delete 7",
                {{'P', 4, 2}, {'R', 4, 2}},
                "delete 4,2",
                10},
        Gesture{"a_click_with_no_command_word_goes_in_at_the_cursor",
                "ab",
                {{'P', 30, 5}, {'R', 30, 5}},
                "a30,5b",
                5,
                1},
        Gesture{
            "a_click_outside_the_world_writes_nothing", "create ", {{'R', 30, 5}}, "create ", 7},
        // A right click on a rectangle deletes it; on an empty cell, nothing.
        Gesture{"a_right_click_on_a_rectangle",
                "create 1,1",
                {{'P', 9, 2, POINTER_RIGHT}, {'R', 9, 2, POINTER_RIGHT}},
                "delete 9,2",
                10},
        Gesture{"a_right_click_on_an_empty_cell",
                "create 1,1",
                {{'P', 40, 2, POINTER_RIGHT}, {'R', 40, 2, POINTER_RIGHT}},
                "create 1,1",
                10},
        // Shift+arrows move the line's x,y a cell, within the world; a
        // command with none gets the view's bottom left.
        Gesture{"shift_right_and_up",
                "delete 5,5",
                {{'N', 1, 0}, {'N', 0, 1}, {'N', 0, 1}},
                "delete 6,7",
                10},
        Gesture{"shift_arrows_stay_in_the_world",
                "moveright 80,1+2",
                {{'N', 1, 0}, {'N', 0, -1}},
                "moveright 80,1+2",
                14},
        Gesture{"shift_arrows_give_a_word_its_x_y", "create ", {{'N', 1, 0}}, "create 1,1", 10},
        // The largest number a field holds, moved a cell, stays a number.
        Gesture{"shift_arrows_from_the_largest_number",
                "delete 2147483647,2147483647",
                {{'N', 1, 1}},
                "delete 80,25",
                12},
        Gesture{"shift_arrows_after_a_click_start_there",
                "create ",
                {{'P', 30, 5}, {'R', 30, 5}, {'N', -1, 0}},
                "create 29,5",
                11},
        Gesture{"shift_arrows_on_no_command_write_nothing", "cre", {{'N', 1, 0}}, "cre", 3}),
    Row_name<Gesture>);

// The cell under the pointer, in the status line, at any width.
TEST(Pointing, TheStatusLineNamesTheCellHovered) {
    Pointed pointed;
    // The rectangle over columns 8-11 of the floor.
    const std::string id = std::to_string(pointed.test.list->next->id);
    EXPECT_TRUE(pointed.Answer(pointed.At(POINTER_HOVER, 3, 9, 2)));
    EXPECT_EQ(Grid_text(pointed.test.grid)[0].rfind(" 9,2: rectangle " + id + " | 3 of 10", 0), 0U)
        << Grid_text(pointed.test.grid)[0];
    EXPECT_FALSE(pointed.Answer(pointed.At(POINTER_HOVER, 3, 9, 2))) << "nothing changed";
    pointed.Answer(pointed.At(POINTER_HOVER, 3, 40, 10));
    EXPECT_EQ(Grid_text(pointed.test.grid)[0].rfind(" 40,10: empty | ", 0), 0U);
    // Off the world's cells, the status line is as it was.
    pointed.Answer(Pointer{POINTER_HOVER, 3, 5, 0, 0, 0});
    EXPECT_EQ(Grid_text(pointed.test.grid)[0].rfind(" 3 of 10 rectangles", 0), 0U);
    // A narrow window takes the short forms, the cell first.
    Draw(&pointed.test, 20, 45);
    Line_edit edit{};
    Point(&pointed.test.scene, 20, 45, Drawn_at(pointed.test.grid, POINTER_HOVER, 3, 9, 2), "", 0,
          0, &edit);
    Draw(&pointed.test, 20, 45);
    const std::string status = Grid_text(pointed.test.grid)[0];
    EXPECT_EQ(status.rfind(" 9,2:" + id + " | 3/10", 0), 0U) << status;
    EXPECT_LE(status.size(), 45U);
}

// At every width the cell the pointer is on is the cell drawn there: row
// numbers, a cell of two columns, a view scrolled sideways.
TEST(Pointing, TheCellUnderThePointerIsTheCellDrawnThere) {
    const struct {
        int rows;
        int columns;
        const char *typed; // a line whose preview moves the view, if any
    } WINDOWS[] = {{24, 80, ""},
                   {30, 100, ""},
                   {50, 200, ""},
                   {20, 60, "delete 75,1"},
                   {12, 40, "create 70,1+3,3"}};
    for (const auto &window : WINDOWS) {
        Pointed pointed;
        Play(&pointed.test, "create 70,1+5,4");
        Draw(&pointed.test, window.rows, window.columns, window.typed);
        const Layout layout = Lay_out(&pointed.test.scene, window.rows, window.columns);
        const std::vector<std::string> text = Grid_text(pointed.test.grid);
        int cells = 0;
        for (int row = 0; row < window.rows; ++row) {
            for (int column = 0; column < window.columns; ++column) {
                const Cell_place place = Cell_at(layout, row, column);
                if (!place.in_view) {
                    continue;
                }
                ++cells;
                const char drawn =
                    column < static_cast<int>(text[static_cast<std::size_t>(row)].size())
                        ? text[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                        : ' ';
                const char wanted =
                    Cell_character(pointed.test.scene.matrix.cells[place.y - 1][place.x - 1]);
                // A cell's second column, in the wide form, is its space.
                if (drawn != ' ' || layout.style.narrow) {
                    ASSERT_TRUE(drawn == wanted ||
                                (drawn == '#' || drawn == 'x' || drawn == ':' || drawn == '?'))
                        << window.columns << "x" << window.rows << " at " << row << "," << column
                        << ": " << place.x << "," << place.y;
                }
            }
        }
        EXPECT_EQ(cells, layout.shown * layout.columns_shown * (layout.style.narrow ? 1 : 2))
            << window.columns << "x" << window.rows;
    }
}

// An edit the pointer makes takes the editor's hint away with the line it
// was about: Tab's form gives way to the preview of the line written.
TEST(Pointing, AnEditTakesTheEditorsHintAway) {
    Pointed pointed;
    pointed.line = "delete ";
    pointed.cursor = pointed.line.size();
    Add_text(&pointed.test.scene.hint, "delete x,y", LOOK_PLAIN);
    pointed.test.scene.hint_shown = true;
    Draw(&pointed.test, ROWS, COLUMNS, pointed.line);
    EXPECT_EQ(Grid_text(pointed.test.grid)[ROWS - 2], "delete x,y");
    pointed.Answer(pointed.At(POINTER_PRESS, POINTER_LEFT, 9, 2));
    pointed.Answer(pointed.At(POINTER_RELEASE, POINTER_LEFT, 9, 2));
    EXPECT_EQ(pointed.line, "delete 9,2");
    EXPECT_FALSE(pointed.test.scene.hint_shown);
    EXPECT_EQ(Grid_text(pointed.test.grid)[ROWS - 2].rfind("deletes rectangle", 0), 0U)
        << Grid_text(pointed.test.grid)[ROWS - 2];
}

// The wheel moves a tall stack's view as PgUp and PgDn do.
TEST(Pointing, TheWheelPagesTheView) {
    Pointed pointed;
    for (const char *line : {"create 20,1+5,8", "create 20,9+5,8", "create 20,17+5,8"}) {
        Play(&pointed.test, line);
    }
    Draw(&pointed.test, ROWS, COLUMNS);
    const int bottom = pointed.Shown().bottom;
    ASSERT_GT(bottom, 1) << "the stack's top is in view";
    pointed.Answer(Pointer{POINTER_WHEEL, 0, 10, 5, 0, -1});
    EXPECT_LT(pointed.Shown().bottom, bottom);
    pointed.Answer(Pointer{POINTER_WHEEL, 0, 10, 5, 0, 1});
    EXPECT_EQ(pointed.Shown().bottom, bottom);
}

// When the view moves under the pointer (the wheel here), the status line
// names the cell now under it, as a hover there would.
TEST(Pointing, TheStatusLineFollowsTheViewUnderThePointer) {
    Pointed pointed;
    for (const char *line : {"create 20,1+5,8", "create 20,9+5,8", "create 20,17+5,8"}) {
        Play(&pointed.test, line);
    }
    Draw(&pointed.test, ROWS, COLUMNS);
    pointed.Answer(Pointer{POINTER_HOVER, 3, 21, 5, 0, 0});
    const std::string before = Grid_text(pointed.test.grid)[0];
    pointed.Answer(Pointer{POINTER_WHEEL, 0, 21, 5, 0, -1});
    const std::string after = Grid_text(pointed.test.grid)[0];
    EXPECT_NE(after.substr(0, after.find('|')), before.substr(0, before.find('|')))
        << "the view did not move under the pointer";
    pointed.Answer(Pointer{POINTER_HOVER, 3, 21, 5, 0, 0});
    EXPECT_EQ(after, Grid_text(pointed.test.grid)[0]);
}

// From a press to its release the view stays still, so that the cell under
// the pointer is the one pressed, however the ghost grows; and a drag over
// empty cells that spans a box the world can hold writes the line that
// creates it.
TEST(Pointing, ADragHoldsTheViewAndWritesTheBoxSpanned) {
    std::mt19937 random(20270102);
    for (int trial = 0; trial < 200; ++trial) {
        Pointed pointed;
        const int shown = pointed.Shown().shown;
        const int x = static_cast<int>(random() % 60) + 15;
        const int y = static_cast<int>(random() % 5) + 1;
        const Pointer press = pointed.At(POINTER_PRESS, POINTER_LEFT, x, y);
        pointed.Answer(press);
        for (int drag = 0; drag < 4; ++drag) {
            const int to_x = static_cast<int>(random() % 66) + 15;
            // Up to the row above the view, which the ghost would take.
            const int to_y = static_cast<int>(random() % static_cast<unsigned>(shown + 1)) + 1;
            pointed.Answer(pointed.At(POINTER_DRAG, POINTER_LEFT, to_x, to_y));
            // The cell pressed is still drawn under the pointer.
            const Pointer under = pointed.At(POINTER_PRESS, POINTER_LEFT, x, y);
            ASSERT_EQ(under.column, press.column) << pointed.line;
            ASSERT_EQ(under.row, press.row) << pointed.line;
            const int left = x < to_x ? x : to_x;
            const int low = y < to_y ? y : to_y;
            const int length = (x < to_x ? to_x - x : x - to_x) + 1;
            const int height = (y < to_y ? to_y - y : y - to_y) + 1;
            Line_reading reading;
            Read_line(pointed.line.data(), pointed.line.size(), &reading);
            if (length >= 3 && height >= 3) {
                ASSERT_EQ(reading.verdict, LINE_ACCEPTED) << pointed.line;
                EXPECT_EQ(reading.coordinate.x, left);
                EXPECT_EQ(reading.coordinate.y, low);
                EXPECT_EQ(reading.coordinate.l, length);
                EXPECT_EQ(reading.coordinate.h, height);
            }
        }
        pointed.Answer(Pointer{POINTER_RELEASE, POINTER_LEFT, 0, 0, 0, 0});
        EXPECT_FALSE(pointed.test.scene.held.on);
    }
}

} // namespace
