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

static constexpr World_span NO_SPAN = {WORLD_ROWS + 1, 0, WORLD_COLUMNS + 1, 0};

static void Widen(World_span *span, int x, int y) {
    span->low_y = y < span->low_y ? y : span->low_y;
    span->high_y = y > span->high_y ? y : span->high_y;
    span->low_x = x < span->low_x ? x : span->low_x;
    span->high_x = x > span->high_x ? x : span->high_x;
}

void Take_the_turn(Screen_scene *scene) {
    const Matrix before = scene->matrix;
    Make_scene_world(scene);
    scene->turn = NO_SPAN;
    for (int y = 1; y <= WORLD_ROWS; ++y) {
        for (int x = 1; x <= WORLD_COLUMNS; ++x) {
            if (before.cells[y - 1][x - 1] != scene->matrix.cells[y - 1][x - 1]) {
                Widen(&scene->turn, x, y);
            }
        }
    }
    scene->paged = false;
}

// What the view must show: the cells the preview marks and the cell the
// line names, or, with no line typed, what the last turn changed.
static World_span Focus(const Screen_scene *scene) {
    const Preview &preview = scene->preview;
    if (!preview.shown) {
        return scene->turn;
    }
    // The cells the line changes; the cell it names where it changes none.
    World_span span = NO_SPAN;
    for (int y = 1; y <= WORLD_ROWS; ++y) {
        for (int x = 1; x <= WORLD_COLUMNS; ++x) {
            if (preview.trial.verdict == TRIAL_PLAYED && preview.marked[y - 1][x - 1]) {
                Widen(&span, x, y);
            }
        }
    }
    if (span.low_y > span.high_y && preview.cell_named) {
        Widen(&span, preview.x, preview.y);
    }
    // A rectangle the hint names as in the way.
    for (const Rect *r = *scene->list; r != nullptr; r = r->next) {
        if (r->id == preview.named_id) {
            Widen(&span, r->x, r->y);
            Widen(&span, r->x + r->l - 1, r->y + r->h - 1);
        }
    }
    return span;
}

// The rows and columns that the status line, the rulers and the line take,
// as a window's height allows them.
static constexpr int STATUS_FROM_ROWS = 6;
static constexpr int RULERS_FROM_ROWS = 9;
// The rows the messages keep under the world, so that most turns leave
// the layout as it is and write only the cells that changed.
static constexpr int KEPT_FOR_MESSAGES = 5;
// The fewest world rows a turn's messages leave, where the world has more.
static constexpr int FEWEST_WORLD_ROWS = 3;

// The first of `count` places from 1 to `total` that a view starting at
// `start` would move to so as to hold [low, high] (or as much of it from
// `high` down as fits).
static int Follow(int start, int count, int total, int low, int high) {
    if (low <= high) {
        if (high > start + count - 1) {
            start = high - count + 1;
        }
        if (low < start && high - low + 1 <= count) {
            start = low;
        }
    }
    const int most = total - count + 1;
    start = start > most ? most : start;
    return start < 1 ? 1 : start;
}

Layout Lay_out(const Screen_scene *scene, int rows, int columns) {
    if (scene->held.on && scene->held.rows == rows && scene->held.columns == columns) {
        return scene->held.layout;
    }
    Layout layout{};
    layout.style = Style_for_window(columns, scene->colours);
    layout.highest = Highest_row(*scene->list);
    layout.line_row = rows - 1;
    layout.above_row = rows >= 2 ? rows - 2 : -1;
    layout.status_row = rows >= STATUS_FROM_ROWS ? 0 : -1;
    layout.world_row = layout.status_row + 1;
    const int rulers = rows >= RULERS_FROM_ROWS ? 2 : 0;
    // The rows between the status line and the row above the line, for the
    // world, its rulers and the messages.
    const int room = (layout.above_row >= 0 ? layout.above_row : 0) - layout.world_row - rulers;
    const int turn_rows = Log_rows(&scene->log, scene->log.last_turn, columns > 0 ? columns : 1);
    const World_span focus = Focus(scene);
    // The world takes the rows there are, less those the messages keep (a
    // few, or all that the last turn's lines need, with the row above the
    // line), but as many as the stack and what the line or the turn is
    // about need where the last turn leaves them, and a few at the least.
    const int messages = turn_rows > KEPT_FOR_MESSAGES ? turn_rows : KEPT_FOR_MESSAGES;
    int needed = layout.highest > focus.high_y ? layout.highest : focus.high_y;
    int shown = room - messages;
    if (shown < needed) {
        shown = needed < room - turn_rows + 1 ? needed : room - turn_rows + 1;
    }
    const int fewest = FEWEST_WORLD_ROWS < room ? FEWEST_WORLD_ROWS : room;
    shown = shown < fewest ? fewest : shown;
    shown = shown < WORLD_ROWS ? shown : WORLD_ROWS;
    shown = shown < room ? shown : room;
    layout.shown = shown > 0 ? shown : 0;
    // The view: where the person moved it, else the top of the stack, then
    // moved as little as holds what the line or the turn is about.
    // The top of a stack taller than the view shows, with a row above it.
    const int stack_bottom = layout.shown >= layout.highest ? 1 : layout.highest + 2 - layout.shown;
    int bottom = scene->paged ? scene->view_bottom : stack_bottom;
    if (!scene->paged || scene->preview.shown) {
        bottom = Follow(bottom, layout.shown, WORLD_ROWS, focus.low_y, focus.high_y);
    }
    layout.bottom = Follow(bottom, layout.shown, WORLD_ROWS, 1, 0);
    // The columns, where the window is narrower than the world.
    layout.columns_shown = layout.style.shown_columns;
    layout.left = Follow(1, layout.columns_shown, WORLD_COLUMNS, focus.low_x, focus.high_x);
    layout.ruler_row = rulers > 0 ? layout.world_row + layout.shown : -1;
    layout.messages_top = layout.world_row + layout.shown + rulers;
    // The prompt's text where the last turn's lines leave the row above
    // the line to it.
    layout.prompt_shown = layout.above_row >= 0 &&
                          layout.above_row - layout.messages_top >= (turn_rows > 1 ? turn_rows : 1);
    return layout;
}

void Page_the_view(Screen_scene *scene, int rows, int columns, int pages) {
    const Layout layout = Lay_out(scene, rows, columns);
    const int page = layout.shown > 1 ? layout.shown - 1 : 1;
    // No higher than the top of the stack, with a row above it.
    const int highest_bottom = layout.highest + 2 - layout.shown;
    int bottom = layout.bottom + pages * page;
    bottom = bottom > highest_bottom ? highest_bottom : bottom;
    scene->view_bottom = Follow(bottom, layout.shown, WORLD_ROWS, 1, 0);
    scene->paged = true;
}

// ---- Drawing into the grid ----

// Parts of the status line, each in a long and a short form; the line takes
// the long forms where they all fit, else the short ones, and leaves out
// whole parts from its end where even those do not.
namespace {
struct Status_part {
    char long_form[64];
    char short_form[64];
};
} // namespace

// Writes "first-last", or "first" alone where they are one, into `out`.
static void Span_text(char *out, std::size_t size, int first, int last) {
    if (first == last) {
        std::snprintf(out, size, "%d", first);
    } else {
        std::snprintf(out, size, "%d-%d", first, last);
    }
}

// The status line: how full the world is, and which of its rows and
// columns show, in the words that fit the window.
static void Put_status(const Screen_scene *scene, Grid *grid, const Layout &layout) {
    if (layout.status_row < 0) {
        return;
    }
    int held = 0;
    for (const Rect *r = *scene->list; r != nullptr; r = r->next) {
        ++held;
    }
    Status_part parts[7];
    int count = 0;
    char span[24];
    // The cell the pointer is on, first, so that it is read at any width.
    const Pointing &pointing = scene->pointing;
    if (pointing.hover_shown) {
        const Rect *under = Rectangle_at(*scene->list, pointing.hover_x, pointing.hover_y);
        const int id = under != nullptr ? under->id : -1;
        if (id >= 0) {
            std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "%d,%d: rectangle %d",
                          pointing.hover_x, pointing.hover_y, id);
            std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "%d,%d:%d",
                          pointing.hover_x, pointing.hover_y, id);
        } else {
            std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "%d,%d: empty",
                          pointing.hover_x, pointing.hover_y);
            std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "%d,%d",
                          pointing.hover_x, pointing.hover_y);
        }
    }
    std::snprintf(parts[count].long_form, sizeof parts[count].long_form, "%d of %d rectangles",
                  held, MAX_RECTANGLES);
    std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "%d/%d", held,
                  MAX_RECTANGLES);
    const int top = layout.bottom + layout.shown - 1;
    if (layout.shown > 0) {
        Span_text(span, sizeof span, layout.bottom, top);
        std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "rows %s shown", span);
        std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "rows %s", span);
    }
    if (top < layout.highest) {
        Span_text(span, sizeof span, top + 1, layout.highest);
        std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "^ %s above: PgUp", span);
        std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "^%s", span);
    }
    if (layout.bottom > 1) {
        Span_text(span, sizeof span, 1, layout.bottom - 1);
        std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "v %s below: PgDn", span);
        std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "v%s", span);
    }
    const int empty_from = (top > layout.highest ? top : layout.highest) + 1;
    if (empty_from <= WORLD_ROWS) {
        Span_text(span, sizeof span, empty_from, WORLD_ROWS);
        std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "%s empty", span);
        std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "%s empty", span);
    }
    if (layout.columns_shown < WORLD_COLUMNS) {
        Span_text(span, sizeof span, layout.left, layout.left + layout.columns_shown - 1);
        std::snprintf(parts[count].long_form, sizeof parts[0].long_form, "columns %s", span);
        std::snprintf(parts[count++].short_form, sizeof parts[0].short_form, "cols %s", span);
    }
    char status[256];
    for (const bool short_forms : {false, true}) {
        std::size_t used = 0;
        for (int at = 0; at < count; ++at) {
            const char *part = short_forms ? parts[at].short_form : parts[at].long_form;
            // A space before the first part, " | " between two.
            const std::size_t size = std::strlen(part) + (at > 0 ? 3 : 1);
            if (used + size > static_cast<std::size_t>(grid->columns)) {
                if (!short_forms) {
                    used = sizeof status; // try the short forms
                }
                break;
            }
            used += static_cast<std::size_t>(std::snprintf(status + used, sizeof status - used,
                                                           "%s%s", at > 0 ? " | " : " ", part));
        }
        if (used < sizeof status) {
            // The status line's look runs the width of the window.
            for (int column = 0; column < grid->columns; ++column) {
                Put_cells(grid, layout.status_row, column, " ", nullptr, 1, LOOK_STATUS);
            }
            Put_cells(grid, layout.status_row, 0, status, nullptr, used, LOOK_STATUS);
            break;
        }
    }
}

// The world's rows in view, top first, each as the picture draws it: the
// row's number where it fits, then the cells from the view's left column.
static void Put_world(const Screen_scene *scene, Grid *grid, const Layout &layout) {
    const Picture_style &style = layout.style;
    const int width = style.narrow ? 1 : 2;
    for (int at = 0; at < layout.shown; ++at) {
        const int y = layout.bottom + layout.shown - 1 - at;
        const int row = layout.world_row + at;
        int column = 0;
        if (style.row_numbers) {
            char number[16];
            std::snprintf(number, sizeof number, "%2d ", y);
            column = Put_cells(grid, row, 0, number, nullptr, ROW_NUMBER_COLUMNS, LOOK_DIM);
        }
        for (int x = layout.left - 1; x < layout.left - 1 + layout.columns_shown; ++x) {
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
    if (layout.ruler_row < 0) {
        return;
    }
    // The column ruler, tens above units, a tens digit of 0 left blank; a
    // mark at either end of the tens where columns are hidden that side.
    const int start = style.row_numbers ? ROW_NUMBER_COLUMNS : 0;
    for (int place = 10, row = layout.ruler_row; place >= 1; place /= 10, ++row) {
        int column = start;
        for (int x = layout.left; x < layout.left + layout.columns_shown; ++x) {
            const int digit = x / place % 10;
            const char text[2] = {place == 10 && digit == 0 ? ' ' : static_cast<char>('0' + digit),
                                  ' '};
            column = Put_cells(grid, row, column, text, nullptr, static_cast<std::size_t>(width),
                               LOOK_DIM);
        }
    }
    if (layout.left > 1) {
        Put_cells(grid, layout.ruler_row, start, "<", nullptr, 1, LOOK_STATUS);
    }
    if (layout.left + layout.columns_shown - 1 < WORLD_COLUMNS) {
        Put_cells(grid, layout.ruler_row, start + (layout.columns_shown - 1) * width, ">", nullptr,
                  1, LOOK_STATUS);
    }
}

// The prompt's text, as it would end a turn's lines: its last line, without
// its line breaks and the space after it, cut after its last word that fits.
static void Put_prompt(const Screen_scene *scene, Grid *grid, int row) {
    const char *prompt = scene->prompt != nullptr ? scene->prompt : "";
    while (*prompt == '\n') {
        ++prompt;
    }
    std::size_t size = std::strlen(prompt);
    while (size > 0 && prompt[size - 1] == ' ') {
        --size;
    }
    const auto width = static_cast<std::size_t>(grid->columns);
    if (size > width) {
        size = width;
        while (size > 0 && prompt[size] != ' ') {
            --size;
        }
    }
    Put_cells(grid, row, 0, prompt, nullptr, size, LOOK_DIM);
}

void Draw_scene(Screen_scene *scene, Grid *grid) {
    Blank_grid(grid);
    const Layout layout = Lay_out(scene, grid->rows, grid->columns);
    Put_status(scene, grid, layout);
    Put_world(scene, grid, layout);
    const int above = layout.above_row;
    if (above < 0) {
        return;
    }
    // The messages end above the prompt's text where it shows, else on the
    // row above the line, which holds the newest of them at the least.
    const int end = layout.prompt_shown ? above : above + 1;
    if (layout.messages_top < end) {
        Put_log(grid, &scene->log, layout.messages_top, end);
    }
    if (layout.prompt_shown) {
        Put_prompt(scene, grid, above);
    }
    const Screen_line *hint = nullptr;
    if (scene->hint_shown) {
        hint = &scene->hint;
    } else if (scene->preview.shown && scene->preview.hint.size > 0) {
        hint = &scene->preview.hint;
    }
    if (hint != nullptr) {
        // Two rows at most, wrapped at spaces, the last above the line, over
        // messages only, never over the world or its rulers.
        const int wanted =
            Line_rows(hint, grid->columns) > 1 && above - 1 >= layout.messages_top ? 2 : 1;
        const int first = above - wanted + 1;
        for (int row = first; row <= above; ++row) {
            Blank_row(grid, row);
        }
        Put_line_rows(grid, first, hint, 0, wanted, false);
    }
}
