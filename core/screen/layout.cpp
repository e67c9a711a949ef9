/*
** The screen's layout and its drawing into the grid's cells: the status
** line, the world's rows in view with the preview's marks, the rulers, the
** messages and the row above the line.
*/
#include "layout.h"

#include "aux.h"
#include "draw_rectangle.h"

#include <cstdio>
#include <cstring>

void Make_scene_world(Screen_scene *scene) {
    Initialize_matrix(&scene->matrix);
    Update_matrix(&scene->matrix, *scene->list);
}

// Makes a row blank again.
static void Blank_row(Grid *grid, int row) {
    for (int column = 0; column < grid->columns; ++column) {
        Put_cells(grid, row, column, " ", nullptr, 1, LOOK_PLAIN);
    }
}

// Puts a line of one look.
static void Put_text_line(Grid *grid, int row, const char *text, Look look) {
    Put_cells(grid, row, 0, text, nullptr, std::strlen(text), look);
}

// ---- The layout ----

// The world's highest row that holds a rectangle, or 0 for none.
static int Highest_row(const Rect *head) {
    int highest = 0;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        const int top = r->y + r->h - 1;
        highest = top > highest ? top : highest;
    }
    return highest < WORLD_ROWS ? highest : WORLD_ROWS;
}

// The rows the status line, the rulers and the line take, with one of messages.
static constexpr int FIXED_ROWS = 5;
// A window with room for this many rows of messages under the whole world
// shows it whole; a shorter one folds the empty rows above what the world
// holds into the status line.
static constexpr int MESSAGES_UNDER_A_WHOLE_WORLD = 6;

// The view of the world grows and shrinks by this many rows.
static constexpr int VIEW_STEP = 4;

Layout Lay_out(Screen_scene *scene, int rows, int columns) {
    Layout layout{};
    layout.line_row = rows - 1;
    layout.too_small = rows < SCREEN_FEWEST_ROWS || columns < SCREEN_FEWEST_COLUMNS;
    layout.style = Style_for_window(columns, scene->colours);
    layout.highest = Highest_row(*scene->list);
    const int room = rows - FIXED_ROWS;
    // Room for one row above what the world holds, in steps of a few rows,
    // so that most turns leave the layout as it is and write only the
    // cells that changed.
    const int above = (layout.highest + 1 + VIEW_STEP - 1) / VIEW_STEP * VIEW_STEP;
    int wanted = above < WORLD_ROWS ? above : WORLD_ROWS;
    if (room >= WORLD_ROWS + MESSAGES_UNDER_A_WHOLE_WORLD - 1) {
        wanted = WORLD_ROWS;
    }
    layout.shown = wanted < room ? wanted : room;
    if (layout.shown < 1) {
        layout.shown = 1;
    }
    // The view moves up from the floor by the offset, no farther than the
    // top of what it would show.
    const int top_wanted = layout.highest + 1 < wanted ? layout.highest + 1 : wanted;
    const int most_offset = top_wanted > layout.shown ? top_wanted - layout.shown : 0;
    if (scene->view_offset > most_offset) {
        scene->view_offset = most_offset;
    }
    if (scene->view_offset < 0) {
        scene->view_offset = 0;
    }
    layout.bottom = 1 + scene->view_offset;
    layout.ruler_row = 1 + layout.shown;
    layout.messages_top = layout.ruler_row + 2;
    layout.prompt_shown = layout.line_row - layout.messages_top >= 3;
    return layout;
}

// ---- Drawing into the grid ----

// The status line: how full the world is, and which of its rows show.
static void Put_status(Screen_scene *scene, Grid *grid, const Layout &layout) {
    int held = 0;
    for (const Rect *r = *scene->list; r != nullptr; r = r->next) {
        ++held;
    }
    const int top = layout.bottom + layout.shown - 1;
    char status[256];
    std::size_t used = 0;
    // Adds `format` with the rows from `first` to `last`, as "first-last",
    // or "first" alone where they are one.
    auto add = [&](const char *format, int first, int last) {
        char rows[32];
        if (first == last) {
            std::snprintf(rows, sizeof rows, "%d", first);
        } else {
            std::snprintf(rows, sizeof rows, "%d-%d", first, last);
        }
        const int put = std::snprintf(status + used, sizeof status - used, format, rows);
        if (put > 0) {
            used += static_cast<std::size_t>(put);
            used = used < sizeof status ? used : sizeof status - 1;
        }
    };
    used = static_cast<std::size_t>(
        std::snprintf(status, sizeof status, " %d of %d rectangles", held, MAX_RECTANGLES));
    add(" | rows %s shown", layout.bottom, top);
    if (top < layout.highest) {
        add(" | ^ %s above: PgUp", top + 1, layout.highest);
    }
    if (layout.bottom > 1) {
        add(" | v %s below: PgDn", 1, layout.bottom - 1);
    }
    const int empty_from = (top > layout.highest ? top : layout.highest) + 1;
    if (empty_from <= WORLD_ROWS) {
        add(" | %s empty", empty_from, WORLD_ROWS);
    }
    if (layout.style.shown_columns < WORLD_COLUMNS) {
        add(" | columns %s", 1, layout.style.shown_columns);
    }
    const int end = Put_cells(grid, 0, 0, status, nullptr, used, LOOK_STATUS);
    // The status line's look runs the width of the window.
    for (int column = end; column < grid->columns; ++column) {
        Put_cells(grid, 0, column, " ", nullptr, 1, LOOK_STATUS);
    }
}

// The world's rows in view, top first, each as the picture draws it: the
// row's number where it fits, then the cells.
static void Put_world(Screen_scene *scene, Grid *grid, const Layout &layout) {
    const Picture_style &style = layout.style;
    const int width = style.narrow ? 1 : 2;
    for (int at = 0; at < layout.shown; ++at) {
        const int y = layout.bottom + layout.shown - 1 - at;
        const int row = 1 + at;
        int column = 0;
        if (style.row_numbers) {
            char number[16];
            std::snprintf(number, sizeof number, "%2d ", y);
            column = Put_cells(grid, row, 0, number, nullptr, ROW_NUMBER_COLUMNS, LOOK_DIM);
        }
        for (int x = 0; x < style.shown_columns; ++x) {
            std::int32_t cell = scene->matrix.cells[y - 1][x];
            Look look = Look_of_cell(cell);
            Preview_cell(&scene->preview, x, y, &cell, &look);
            char shown = Preview_character(&scene->preview, cell);
            // Without attributes, a ghost is told by its characters.
            if (look == LOOK_GHOST && !scene->colours) {
                shown = shown == 'X' ? 'x' : shown == '+' ? ':' : shown == '.' ? '#' : shown;
            }
            const char text[2] = {shown, ' '};
            column =
                Put_cells(grid, row, column, text, nullptr, static_cast<std::size_t>(width), look);
        }
    }
    // The column ruler, tens above units, a tens digit of 0 left blank.
    for (int place = 10, row = layout.ruler_row; place >= 1; place /= 10, ++row) {
        int column = style.row_numbers ? ROW_NUMBER_COLUMNS : 0;
        for (int x = 1; x <= style.shown_columns; ++x) {
            const int digit = x / place % 10;
            const char text[2] = {place == 10 && digit == 0 ? ' ' : static_cast<char>('0' + digit),
                                  ' '};
            column = Put_cells(grid, row, column, text, nullptr, static_cast<std::size_t>(width),
                               LOOK_DIM);
        }
    }
}

// Whether the last turn's lines need more rows than the log has in `layout`.
bool Turn_overflows(Screen_scene *scene, const Layout &layout, int columns) {
    const int room = layout.line_row - layout.messages_top - (layout.prompt_shown ? 1 : 0);
    return Log_rows(&scene->log, scene->log.last_turn, columns) > room;
}

// The prompt's text, as it would end a turn's lines: its last line, without
// its line breaks and the space after it.
static void Put_prompt(Screen_scene *scene, Grid *grid, int row) {
    const char *prompt = scene->prompt != nullptr ? scene->prompt : "";
    while (*prompt == '\n') {
        ++prompt;
    }
    std::size_t size = std::strlen(prompt);
    while (size > 0 && prompt[size - 1] == ' ') {
        --size;
    }
    Put_cells(grid, row, 0, prompt, nullptr, size, LOOK_DIM);
}

void Draw_scene(Screen_scene *scene, Grid *grid) {
    Blank_grid(grid);
    const Layout layout = Lay_out(scene, grid->rows, grid->columns);
    const int above_line = layout.line_row - 1;
    if (layout.too_small) {
        Put_text_line(grid, 0, "(too small for the game: 40x12 at least)", LOOK_DIM);
    } else {
        Put_status(scene, grid, layout);
        Put_world(scene, grid, layout);
        if (layout.prompt_shown) {
            Put_prompt(scene, grid, above_line);
        }
        Put_log(grid, &scene->log, layout.messages_top,
                layout.prompt_shown ? above_line : layout.line_row);
    }
    // Until the next key: the last turn's lines over the world where they do
    // not fit under it, from their first line on.
    if (scene->over_the_world && !layout.too_small) {
        const int turn_rows = Log_rows(&scene->log, scene->log.last_turn, grid->columns);
        const int top = layout.line_row - turn_rows < 0 ? 0 : layout.line_row - turn_rows;
        for (int row = top; row < layout.line_row; ++row) {
            Blank_row(grid, row);
        }
        Put_log(grid, &scene->log, top, layout.line_row);
    }
    if (scene->hint_shown) {
        Blank_row(grid, above_line);
        Put_line_rows(grid, above_line, &scene->hint, 0, 1);
    } else if (scene->preview.shown && scene->preview.hint.size > 0 && !layout.too_small) {
        // Two rows at most, wrapped at spaces, the last above the line.
        const Screen_line &hint = scene->preview.hint;
        const int rows = Line_rows(&hint, grid->columns) > 1 ? 2 : 1;
        for (int row = above_line - rows + 1; row <= above_line; ++row) {
            Blank_row(grid, row);
        }
        Put_line_rows(grid, above_line - rows + 1, &hint, 0, rows);
    }
}
