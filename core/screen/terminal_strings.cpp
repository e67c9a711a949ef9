/*
** The terminal's strings, from its description (without padding), and the
** way a screen writes to the terminal: into standard output's block, with
** the line editor's drawing and the program's texts, in the order written.
*/
#include "terminal_strings.h"

#include "output.h"
#include "terminal/line_editor.h"
#include "window.h"

#include <cstring>

#include <unistd.h>

// Puts `text` for the terminal, nothing where it is null.
void Put_terminal_text(const char *text) {
    if (text != nullptr) {
        Put_output(text, std::strlen(text));
    }
}

static void The_grid_writes(void *, const char *bytes, std::size_t size) {
    Put_output(bytes, size);
}

// The grid writes into standard output's block, with the rest of a paint.
static const Byte_sink TERMINAL = {The_grid_writes, nullptr};

const Byte_sink *Terminal_sink() {
    return &TERMINAL;
}

// Copies the terminal's string for `capability` into `out`, without its
// padding ($<...>), which only a terminal too slow for escapes needs.
// Returns false when the terminal has none, or it does not fit.
bool Copy_terminal_string(const char *capability, char *out, std::size_t size) {
    const char *string = Line_terminal_string(capability);
    if (string == nullptr || *string == '\0') {
        return false;
    }
    std::size_t used = 0;
    for (const char *at = string; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char *end = std::strchr(at, '>');
            if (end != nullptr) {
                at = end;
                continue;
            }
        }
        if (used + 1 >= size) {
            return false;
        }
        out[used++] = *at;
    }
    out[used] = '\0';
    return true;
}

// The cursor's move to the 0-based `row` and `column`, or null.
const char *Cursor_move(int row, int column) {
    return Line_terminal_goto("cm", column, row);
}

// The scroll region from the 0-based row `first` to `last`, and `count`
// lines put in or taken out at the cursor; each null where the terminal's
// description has none.
const char *Scroll_region(int first, int last) {
    return Line_terminal_goto("cs", last, first);
}
const char *Insert_lines(int count) {
    return Line_terminal_goto("AL", 0, count);
}
const char *Delete_lines(int count) {
    return Line_terminal_goto("DL", 0, count);
}

// Writes the scroll region from the 0-based row `first` to `last` of the window.
void Put_scroll_region(int first, int last) {
    if (const char *region = Scroll_region(first, last); region != nullptr) {
        Put_terminal_text(region);
    }
}

// Moves the cursor to the 0-based `row` and `column` of the window.
void Put_cursor_move(int row, int column) {
    if (const char *move = Cursor_move(row, column); move != nullptr) {
        Put_terminal_text(move);
    }
}

// The window's size at standard output, or false when it does not say.
bool Output_window_size(int *rows, int *columns) {
    const Window window = Window_size(STDOUT_FILENO);
    if (window.rows == 0 || window.columns == 0) {
        return false;
    }
    *rows = window.rows;
    *columns = window.columns;
    return true;
}
