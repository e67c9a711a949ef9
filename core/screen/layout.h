/*
** The screen's drawing: where everything goes in a window of a given size
** (the status line, the world in view, the rulers, the messages, a hint,
** the prompt's text, the line's row) and the cells each puts in a grid. It
** needs no terminal: what a terminal is sent is the grid's difference,
** written by the grid, so a drawing can be read back as text.
*/
#pragma once

#include "events.h"
#include "grid.h"
#include "line_reading.h"
#include "log.h"
#include "picture.h"
#include "preview.h"
#include "rectworld.h"

#include <cstddef>

// The smallest window the screen starts in: the line and the row above
// it, as wide as readline draws in; a smaller one gets lines.
inline constexpr int SCREEN_FEWEST_ROWS = 2;
inline constexpr int SCREEN_FEWEST_COLUMNS = 10;
// The most of a window the screen draws, room for every layout: the world
// at its widest with row numbers, the longest message, the whole world and
// every message kept. A larger window is drawn as this much at its bottom
// left, the rest left blank, so that memory and work do not grow with it.
inline constexpr int SCREEN_MOST_ROWS = 200;
inline constexpr int SCREEN_MOST_COLUMNS = 320;

// The rows and columns of the world a view must show, from `low` to
// `high` (1-based); none where low > high.
struct World_span {
    int low_y;
    int high_y;
    int low_x;
    int high_x;
};

// Where everything goes in the window, from the top row (0) down; a row of
// -1 is not shown.
struct Layout {
    int line_row;      // the line typed: the last row
    int above_row;     // the row above the line: the prompt's text, a hint, the last message
    int status_row;    // the status line
    int world_row;     // the top row of the world's rows in view
    int shown;         // world rows shown
    int bottom;        // the world's row (1: the floor) at the foot of the view
    int left;          // the world's column at the view's left
    int columns_shown; // world columns shown
    int highest;       // the world's highest row that holds a rectangle, or 0
    int ruler_row;     // the tens of the column ruler; its units under it
    int messages_top;  // the messages' first row; they end at the row above the line
    bool prompt_shown; // the row above the line shows the prompt's text
    Picture_style style;
};

// Where a button went down, while it is down, and the cell the status line
// names (the pointer's, or the cell Shift+arrows moved the line's x,y to).
struct Pointing {
    bool hover_shown;
    int hover_x;
    int hover_y;
    // Where in the window the pointer was last reported, if it was: the
    // cell under it changes when the view moves under it.
    bool pointer_known;
    int pointer_row;
    int pointer_column;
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

// What a drawing shows: the world (the caller's list, and its matrix, made
// once a turn), where the person moved the view, what the last turn
// changed, the turns' messages, the prompt's text, what shows until the
// next key (a hint of the editor's, the preview of the line), and what the
// pointer is doing, with the layout it holds from a press to its release.
struct Screen_scene {
    Rect *const *list;
    bool colours;
    Matrix matrix;
    bool paged;      // the person moved the view since the last turn (PgUp, PgDn)
    int view_bottom; // the world's row at the view's foot, where paged
    World_span turn; // the cells the last turn changed
    Screen_log log;
    const char *prompt;
    Screen_line hint;
    bool hint_shown;
    Preview preview;
    Pointing pointing;
    struct {
        bool on;
        Layout layout;
        int rows;
        int columns;
    } held;
};

// Makes the scene's matrix the world of its list, as a turn has left it.
void Make_scene_world(Screen_scene *scene);

// Makes the scene's matrix the world of its list, as a turn has left it,
// noting the cells that changed since the matrix before.
void Take_the_turn(Screen_scene *scene);

// Returns the layout of a window of `rows` by `columns` for the scene. The
// world gets the rows the window has, less those the last turn's messages
// need; its view shows what the line is about (the preview's marks), or
// else what the last turn changed, or else the top of the stack, unless the
// person has moved it since the last turn. While the pointer holds the view,
// the layout it holds, for a window of its size.
Layout Lay_out(const Screen_scene *scene, int rows, int columns);

// Moves the view of a window of `rows` by `columns` by `pages` pages, up
// for a positive count.
void Page_the_view(Screen_scene *scene, int rows, int columns, int pages);

// Puts everything but the line's row into the grid, for the grid's size.
void Draw_scene(Screen_scene *scene, Grid *grid);
