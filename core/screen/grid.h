/*
** The screen's cells: what each cell of the window should show, what the
** terminal shows, and the writes that take it from one to the other: rows
** that moved up or down as a whole are moved by the terminal, then only the
** runs of cells that changed are written.
*/
#pragma once

#include <cstddef>
#include <cstdint>

#include "looks.h"

// Where a grid's writes go: `put(context, bytes, size)`, in order. A grid
// needs no terminal: the screen's sink is standard output's block, a test's
// a string.
struct Byte_sink {
    void (*put)(void *context, const char *bytes, std::size_t size);
    void *context;
};

struct Cell {
    char character; // printable ASCII
    Look look;
};

// The terminal's strings the grid writes with, without padding: a clear to
// the end of the line, and the cursor's move to a row and column (0-based),
// which the terminal's description makes. Where the description has them,
// the scroll region's move to window rows `first` to `last` and the lines
// put in or taken out at the cursor's row, `count` of them; where one is
// null, rows that moved are written again instead.
struct Grid_strings {
    char clear_line[32];
    const char *(*move)(int row, int column);
    const char *(*region)(int first, int last);
    const char *(*insert_lines)(int count);
    const char *(*delete_lines)(int count);
};

// The writer's own note of a row.
struct Row_note;

// The window's cells, wanted and shown, row by row.
struct Grid {
    int rows;
    int columns;
    int first_row;       // the window's row that the grid's first row is written on
    Cell *wanted;        // rows * columns cells
    Cell *shown;         // what the terminal shows, for rows known
    bool *row_known;     // whether a row's shown cells are what the terminal has
    Row_note *row_notes; // rows notes, for the writer's search of rows moved
    bool colours;        // whether looks are drawn at all
    // The scroll region the terminal is kept with (window rows), which a
    // move of rows puts back; where none is kept, rows are not moved.
    bool region_kept;
    int region_first;
    int region_last;
    Grid_strings strings;
};

// Sizes `grid` for a window of `rows` by `columns`, every cell blank and
// nothing known of the terminal; the cells are the program's allocation's.
// Returns false, with the grid of size 0 and nothing allocated, when memory
// cannot be had.
bool Size_grid(Grid *grid, int rows, int columns);

// Frees the grid's cells; it is of size 0 afterwards.
void Free_grid(Grid *grid);

// Makes every wanted cell blank.
void Blank_grid(Grid *grid);

// Puts the `size` characters at `text`, each with its look (or all with
// `look` where `looks` is null), on `row` from `column` on, cut at the
// window's edge. Bytes outside printable ASCII show as '?'. Returns the
// column after the last one put.
int Put_cells(Grid *grid, int row, int column, const char *text, const Look *looks,
              std::size_t size, Look look);

// Notes that the terminal's window has just been cleared: every row blank.
void Grid_cleared(Grid *grid);

// Makes the terminal's rows unknown: all of them, or `row` alone (a row
// that something else wrote on).
void Forget_shown(Grid *grid);
void Forget_row(Grid *grid, int row);

// Returns whether any row of [first, end) is unknown or wants cells other
// than those shown.
bool Grid_changed(const Grid *grid, int first, int end);

// Writes to `out` what takes the terminal from what it shows to what is
// wanted, in rows [first, end): where rows moved up or down together and
// moving them costs less, the terminal's move of them within a scroll
// region of their own (the kept region put back after); then for a known
// row, the runs of cells that changed; for an unknown one, the row whole.
// Leaves the attributes reset. Returns the bytes written.
std::size_t Write_changes(Grid *grid, int first, int end, const Byte_sink *out);
