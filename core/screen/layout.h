/*
** The screen's drawing: where everything goes in a window of a given size
** (the status line, the world in view, the rulers, the messages, a hint,
** the prompt's text, the line's row) and the cells each puts in a grid. It
** needs no terminal: what a terminal is sent is the grid's difference,
** written by the grid, so a drawing can be read back as text.
*/
#pragma once

#include "grid.h"
#include "log.h"
#include "picture.h"
#include "preview.h"
#include "rectworld.h"

// The smallest window the screen starts in; a smaller one gets lines.
inline constexpr int SCREEN_FEWEST_ROWS = 12;
inline constexpr int SCREEN_FEWEST_COLUMNS = 40;
// The most of a window the screen draws, room for every layout: the world
// at its widest with row numbers, the longest message, the whole world and
// every message kept. A larger window is drawn as this much at its bottom
// left, the rest left blank, so that memory and work do not grow with it.
inline constexpr int SCREEN_MOST_ROWS = 200;
inline constexpr int SCREEN_MOST_COLUMNS = 320;

// What a drawing shows: the world (the caller's list, and its matrix, made
// once a turn), how far the view is moved up, the turns' messages, the
// prompt's text, and what shows until the next key (a hint of the
// editor's, the last turn over the world, the preview of the line).
struct Screen_scene {
    Rect *const *list;
    bool colours;
    Matrix matrix;
    int view_offset; // how many rows the view of the world is moved up from the floor
    Screen_log log;
    const char *prompt;
    Screen_line hint;
    bool hint_shown;
    bool over_the_world;
    Preview preview;
};

// Where everything goes in the window, from the top row (0) down.
struct Layout {
    bool too_small;
    int line_row;      // the line typed: the last row
    int shown;         // world rows shown, from the status line's next row
    int bottom;        // the world's row (1: the floor) at the foot of the view
    int highest;       // the world's highest row that holds a rectangle, or 0
    int ruler_row;     // the tens of the column ruler; its units under it
    int messages_top;  // the messages' first row; they end above the line
    bool prompt_shown; // the row above the line shows the prompt's text
    Picture_style style;
};

// Makes the scene's matrix the world of its list, as a turn has left it.
void Make_scene_world(Screen_scene *scene);

// Returns the layout of a window of `rows` by `columns` for the scene; the
// view's offset is kept within what the world holds.
Layout Lay_out(Screen_scene *scene, int rows, int columns);

// Returns whether the last turn's lines need more rows than the messages
// have in `layout`, in a window `columns` wide.
bool Turn_overflows(Screen_scene *scene, const Layout &layout, int columns);

// Puts everything but the line's row into the grid, for the grid's size.
void Draw_scene(Screen_scene *scene, Grid *grid);
