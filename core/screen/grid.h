/*
** The screen's cells: what each cell of the window should show, what the
** terminal shows, and the writes that take it from one to the other, cell
** runs that changed only.
*/
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "looks.h"

struct Cell {
    char character; // printable ASCII
    Look look;
};

// The terminal's strings the grid writes with, without padding: a clear to
// the end of the line, and the cursor's move to a row and column (0-based),
// which the terminal's description makes.
struct Grid_strings {
    char clear_line[32];
    const char *(*move)(int row, int column);
};

// The window's cells, wanted and shown, row by row.
struct Grid {
    int rows;
    int columns;
    int first_row;   // the window's row that the grid's first row is written on
    Cell *wanted;    // rows * columns cells
    Cell *shown;     // what the terminal shows, for rows known
    bool *row_known; // whether a row's shown cells are what the terminal has
    bool colours;    // whether looks are drawn at all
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
// wanted, in rows [first, end): for a known row, the runs of cells that
// changed; for an unknown one, the row whole. Leaves the attributes reset.
// Returns the bytes written.
std::size_t Write_changes(Grid *grid, int first, int end, std::FILE *out);
