/*
** Pointing at the world: what the pointer and Shift+arrows make of the line
** being edited. Pointing only ever writes text into the line (a drag writes
** a create or a move, a click a cell's x,y, a right click a delete); Enter
** runs it like any typed line. It needs no terminal: it reads the layout
** the screen shows and answers with an edit of the line.
*/
#pragma once

#include "events.h"
#include "layout.h"

#include <cstddef>

// The world's cell shown at the grid's `row` and `column`, as `layout` lays
// the world out: past the view's edges the coordinates go on as if the view
// did, and `in_view` says whether it is a cell drawn.
struct Cell_place {
    int x;
    int y;
    bool in_view;
};

Cell_place Cell_at(const Layout &layout, int row, int column);

// Answers `pointer` in a grid of `rows` by `columns` for the scene, whose
// line being edited is the `size` bytes at `line`, the cursor at `cursor`:
// notes the press, the drag and the cell hovered in the scene's pointing
// (the view is held still from a press to its release), and fills *edit
// where the line changes, its text the pointing's. Returns whether what
// the scene draws may have changed.
bool Point(Screen_scene *scene, int rows, int columns, const Pointer &pointer, const char *line,
           std::size_t size, std::size_t cursor, Line_edit *edit);

// Names again the cell under the pointer where it was last reported, for
// the view of a window of `rows` by `columns` as it is now (after PgUp, PgDn,
// the wheel or a turn moved it); returns whether the name changed.
bool Follow_the_view(Screen_scene *scene, int rows, int columns);

// Forgets a press and the view it held, for a new line; the cell hovered
// stays named, the pointer being where it was.
void Forget_press(Screen_scene *scene);
