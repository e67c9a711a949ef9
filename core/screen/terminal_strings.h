/*
** The terminal's strings a screen writes with, and the way it writes them:
** into standard output's block, sent in the one write before a wait.
*/
#pragma once

#include "grid.h"

#include <cstddef>

// Puts `text` for the terminal, nothing where it is null.
void Put_terminal_text(const char *text);

// The sink a grid writes a screen's paint into: standard output's block.
const Byte_sink *Terminal_sink();

// Copies the terminal's string for `capability` into `out` (`size` bytes),
// without its padding ($<...>), which only a terminal too slow for escapes
// needs. Returns false when the terminal has none, or it does not fit.
bool Copy_terminal_string(const char *capability, char *out, std::size_t size);

// The terminal's move of the cursor to the 0-based `row` and `column`; the
// scroll region from the 0-based row `first` to `last`; `count` lines put
// in or taken out at the cursor. Each the terminal's own text, lasting until
// the next such call, or null where its description has none.
const char *Cursor_move(int row, int column);
const char *Scroll_region(int first, int last);
const char *Insert_lines(int count);
const char *Delete_lines(int count);

// Puts the scroll region from the 0-based row `first` to `last`, and the
// cursor's move to `row` and `column`, for the terminal.
void Put_scroll_region(int first, int last);
void Put_cursor_move(int row, int column);

// The window's size at standard output into *rows and *columns; false,
// with them left, when it does not say.
bool Output_window_size(int *rows, int *columns);
