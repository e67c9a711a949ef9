/*
** Pointing at the world: what the pointer and Shift+arrows make of the line
** being edited. Pointing only ever writes text into the line (a drag writes
** a create or a move, a click a cell's x,y, a right click a delete); Enter
** runs it like any typed line. It needs no terminal: it reads the layout
** the screen shows and answers with an edit of the line.
*/
#pragma once

#include "events.h"
#include "line_reading.h"
#include "rectworld.h"

#include <cstddef>

struct Screen_scene;
struct Layout;

// Where a button went down, while it is down, and the cell the status line
// names (the pointer's, or the cell Shift+arrows moved the line's x,y to).
struct Pointing {
    bool hover_shown;
    int hover_x;
    int hover_y;
    bool pressed;
    int button;
    int press_x;
    int press_y;
    int press_id; // the rectangle pressed in, or -1 for an empty cell
    bool dragged; // the pointer has left the cell it was pressed in
    bool edited;  // the drag has written the line
    // The line as it was at the press, where it fits, which a drag that
    // comes back to where it began gives back; and the text an edit writes.
    char before[READ_LINE_SIZE + 1];
    std::size_t before_size;
    bool before_kept;
    char written[LINE_EDIT_SIZE];
};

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

// Forgets a press and the view it held, for a new line; the cell hovered
// stays named, the pointer being where it was.
void Forget_press(Screen_scene *scene);
