/*
** A screen's scene for the tests, played as the screen plays a run: each
** line read and played as a turn, what it says logged under the world, and
** the window drawn into a grid that is read back as text.
*/
#pragma once

#include "screen/layout.h"

#include <string>
#include <vector>

struct Test_scene {
    Rect *list = nullptr;
    Screen_scene scene{};
    Grid grid{};
};

// What Write_changes writes for rows [first, end) of `grid`, as a string;
// *counted, where given, the count it returns.
std::string Written_changes(Grid *grid, int first, int end, std::size_t *counted = nullptr);

// A scene of an empty world, with colours or not, and the prompt the program shows.
void Open_test_scene(Test_scene *test, bool colours);

// Frees the scene's world and grid.
void Close_test_scene(Test_scene *test);

// Plays `line` as a turn: read, played, and logged as the screen logs it.
void Play(Test_scene *test, const std::string &line);

// Draws the scene in a window of `rows` by `columns`, as the screen draws it
// for the next line, with `typed` (if any) previewed.
void Draw(Test_scene *test, int rows, int columns, const std::string &typed = "");

// The characters of the grid's rows, each without the blanks that end it.
std::vector<std::string> Grid_text(const Grid &grid);

// The looks of a row: a letter a cell (see the source), blanks as spaces.
std::string Grid_looks(const Grid &grid, int row);
