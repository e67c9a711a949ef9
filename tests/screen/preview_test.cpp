/*
** The preview of a line typed before Enter, against the README's world of
** three rectangles: which cells of the world it marks and with which
** characters, and what the row above the line says.
*/
#include "scene.h"

#include "capture.h"
#include "random_line.h"
#include "row_name.h"

#include "aux.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Marks {
    const char *name;
    std::string typed;
    int marked; // how many cells are marked
    // "x,y=c": marked cells and the characters they show, row by row from the floor
    std::vector<std::string> cells;
    std::string hint; // what the row above the line says
};

void PrintTo(const Marks &row, std::ostream *out) {
    *out << testing::PrintToString(row.typed);
}

class Preview_marks : public testing::TestWithParam<Marks> {};

TEST_P(Preview_marks, MarkWhatTheLineChanges) {
    const Marks &row = GetParam();
    Test_scene test;
    Open_test_scene(&test, true);
    for (const char *line : {"create 3,1+5,4", "create 8,10+4,3", "create 4,9+3,3"}) {
        Play(&test, line);
    }
    Draw(&test, 24, 80, row.typed);
    int marked = 0;
    std::vector<std::string> cells;
    for (int y = 1; y <= WORLD_ROWS; ++y) {
        for (int x = 0; x < WORLD_COLUMNS; ++x) {
            std::int32_t cell = test.scene.matrix.cells[y - 1][x];
            Look look = Look_of_cell(cell);
            Preview_cell(&test.scene.preview, x, y, &cell, &look);
            if (look != LOOK_GHOST) {
                continue;
            }
            ++marked;
            const std::string name = std::to_string(x + 1) + "," + std::to_string(y) + "=";
            for (const std::string &wanted : row.cells) {
                if (wanted.rfind(name, 0) == 0) {
                    cells.push_back(name + Preview_character(&test.scene.preview, cell));
                }
            }
        }
    }
    EXPECT_EQ(marked, row.marked);
    EXPECT_EQ(cells, row.cells);
    const Screen_line &hint = test.scene.preview.hint;
    EXPECT_EQ(std::string(hint.text, static_cast<std::size_t>(hint.size)), row.hint);
    Close_test_scene(&test);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Preview_marks,
    testing::Values(
        Marks{"a_creation",
              "create 30,1+12,3",
              36,
              {"30,1=X", "31,2=?", "32,2=+"},
              "lands at rows 1-3, columns 30-41"},
        Marks{"a_creation_that_lands_on_one",
              "create 4,20+3,3",
              10,
              {"4,8=X", "5,9=?"},
              "lands at rows 8-10, columns 4-6"},
        // Rectangle 6 falls into the place of 1: what is removed shows
        // where nothing lands, 6 where it will be, its old place empty.
        Marks{"a_delete_of_one_that_holds_one_up",
              "delete 4,2",
              29,
              {"3,2=X", "4,2=X", "5,2=6", "5,4=X", "5,6=."},
              "deletes rectangle 1"},
        Marks{"a_leading_space", " delete 10,2", 12, {"10,2=+"}, "deletes rectangle 4"},
        Marks{"a_move_drawn_whole_with_its_old_place",
              "moveright 9,2+5",
              24,
              {"13,1=X", "9,2=.", "14,2=4"},
              "goes to columns 13-16, rows 1-3"},
        Marks{"a_move_onto_its_own_place",
              "moveright 9,2+1",
              15,
              {"9,2=X", "10,2=4", "12,2=X"},
              "goes to columns 9-12, rows 1-3"},
        Marks{"a_cell_named_alone",
              "delete 30,2",
              1,
              {"30,2=."},
              Words(NOT_FOUND) + "  (no rectangle there)"},
        Marks{"a_refusal_marks_its_cell",
              "moveleft 9,2+5",
              1,
              {"9,2=4"},
              Words(Refused_move(4, 5, "left")) + "  (in the way: 1)"},
        // A line that can still be accepted says calmly what it takes.
        Marks{"a_line_cut_short",
              "create 30,1+1",
              1,
              {"30,1=."},
              "create x,y+l,h   l: 3 to 51 from x=30"},
        Marks{"a_size_before_x", "create ", 0, {}, "create x,y+l,h   x: 1 to 80"},
        Marks{"a_word_begun", "move", 0, {}, "moveright x,y+p   moveleft x,y+p"},
        Marks{"a_distance_begun", "moveright 9,2+", 1, {"9,2=4"}, "moveright x,y+p   p: 1 to 99"},
        // Where the program's words mislead, the screen's say what holds.
        Marks{"a_distance_of_three_digits",
              "moveright 9,2+100",
              1,
              {"9,2=4"},
              "Invalid, more arguments than the necessary. When creating please insert only "
              "\"x,y+l,h\", when moving, only \"x,y+p\"  (p: 1 to 99, its digits alone)  "
              "moveright x,y+p"},
        // ... and only there: a creation's surplus has no word on p.
        Marks{"a_creation_with_a_surplus",
              "create 40,1+3,3,3",
              1,
              {"40,1=."},
              "Invalid, more arguments than the necessary. When creating please insert only "
              "\"x,y+l,h\", when moving, only \"x,y+p\"  create x,y+l,h"},
        Marks{"no_such_word",
              "cxz 1,1",
              0,
              {},
              Words(INVALID_INPUT.substr(0, INVALID_INPUT.find('\n', 1))) +
                  "  (help lists the commands)"}),
    Row_name<Marks>);

// The row above the line holds the editor's hint alone, where it is shown.
TEST(Preview, AnEditorsHintTakesTheRowAboveTheLineWhole) {
    Test_scene test;
    Open_test_scene(&test, false);
    Play(&test, "create 3,1+5,4");
    const char hint[] = "(to leave: exit, Ctrl-D, or Ctrl-C again)";
    Add_text(&test.scene.hint, hint, LOOK_PLAIN);
    test.scene.hint_shown = true;
    Draw(&test, 24, 80, "create 3,1+5,4");
    EXPECT_EQ(Grid_text(test.grid)[22], hint);
    Close_test_scene(&test);
}

// The looks of the line typed: the command word bold, and red only for
// what no continuation can mend (a letter each: p plain, b bold, r red).
struct Typed_looks {
    const char *name;
    std::string typed;
    std::string looks;
};

void PrintTo(const Typed_looks &row, std::ostream *out) {
    *out << testing::PrintToString(row.typed);
}

class Line_looks : public testing::TestWithParam<Typed_looks> {};

TEST_P(Line_looks, AreRedOnlyForWhatCannotBeMended) {
    const Typed_looks &row = GetParam();
    Test_scene test;
    Open_test_scene(&test, true);
    Draw(&test, 24, 80, row.typed);
    std::vector<Look> looks(row.typed.size());
    Looks_of_the_line(&test.scene.preview, row.typed.data(), row.typed.size(), looks.data());
    std::string letters;
    for (const Look look : looks) {
        letters += look == LOOK_BORDER ? 'b' : look == LOOK_REFUSAL ? 'r' : 'p';
    }
    EXPECT_EQ(letters, row.looks);
    Close_test_scene(&test);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Line_looks,
    testing::Values(Typed_looks{"a_word_begun", "crea", "pppp"},
                    Typed_looks{"a_good_line_half_typed", "create 30,1+1", "bbbbbbppppppp"},
                    Typed_looks{"no_such_word", "cxz", "rrr"},
                    Typed_looks{"x_refused", "create 0,1+3,3", "bbbbbbprpppppp"},
                    Typed_looks{"after_a_leading_space", " create 0,1+3,3", "pbbbbbbprpppppp"},
                    Typed_looks{"p_zero", "moveright 3,1+0", "bbbbbbbbbpppppr"}),
    Row_name<Typed_looks>);

} // namespace

namespace {

// Over random worlds and lines, every line the turn would play: the cells
// the preview shows are the world after Enter (a new rectangle's label as
// '?'), and every cell the turn changes is marked.
TEST(Preview, ShowsTheWorldAfterEnterAndMarksEveryCellItChanges) {
    std::mt19937 random(20270102);
    int played = 0;
    for (int world = 0; world < 150; ++world) {
        Test_scene test;
        Open_test_scene(&test, true);
        for (int turn = 0; turn < 8; ++turn) {
            Play(&test, Random_line(random));
        }
        for (int probe = 0; probe < 10; ++probe) {
            const std::string line = Random_line(random);
            Preview &preview = test.scene.preview;
            Clear_preview(&preview);
            Preview_line(&preview, line.data(), line.size(), test.list);
            if (!preview.shown || preview.trial.verdict != TRIAL_PLAYED) {
                continue;
            }
            ++played;
            bool failed = false;
            Rect *copy = Copy_rect_list(test.list, &failed);
            ASSERT_FALSE(failed);
            Coordinate command = preview.trial.command;
            Output_of([&] {
                bool changed = false;
                copy = Play_command(copy, &command, &changed);
            });
            Matrix after;
            Initialize_matrix(&after);
            Update_matrix(&after, copy);
            Free_all_rect(copy);
            for (int y = 1; y <= WORLD_ROWS; ++y) {
                for (int x = 0; x < WORLD_COLUMNS; ++x) {
                    const std::int32_t real = after.cells[y - 1][x];
                    const std::int32_t was = test.scene.matrix.cells[y - 1][x];
                    std::int32_t cell = was;
                    Look look = Look_of_cell(cell);
                    Preview_cell(&preview, x, y, &cell, &look);
                    const char shown = Preview_character(&preview, cell);
                    const char wanted = Cell_character(real);
                    const bool removed = real == CELL_EMPTY && was != CELL_EMPTY &&
                                         shown != '.'; // what a delete removes shows itself
                    ASSERT_TRUE(shown == wanted || (shown == '?' && real >= LABEL_OFFSET) ||
                                (removed && command.action == ACTION_DELETE))
                        << line << ": cell " << x + 1 << "," << y << " shows " << shown
                        << ", the turn leaves " << wanted;
                    if (real != was) {
                        ASSERT_EQ(look, LOOK_GHOST)
                            << line << ": cell " << x + 1 << "," << y << " changes unmarked";
                    }
                }
            }
        }
        Close_test_scene(&test);
    }
    EXPECT_GT(played, 500);
}

} // namespace
