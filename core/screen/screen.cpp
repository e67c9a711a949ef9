/*
** The screen at the terminal: its strings, entering and leaving the
** alternate screen, the paints (a whole one after a clear, for a new or
** resized window, Ctrl-L and a continue; otherwise only the cells that
** changed), what the program, the console and the editor tell it, and the
** looks written over the line readline draws. What a paint shows is
** layout.cpp's drawing of the scene.
*/
#include "screen.h"

#include "aux.h"
#include "draw_rectangle.h"
#include "messages.h"
#include "output.h"
#include "picture.h"
#include "pointing.h"
#include "preview.h"
#include "terminal_strings.h"
#include "window.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

// Why the screen is built as it is:
// - The program prints a turn as it always does, through the output; at
//   the screen the output's sink takes it, so a turn's messages are the
//   very bytes a pipe would get, laid out instead of scrolled.
// - The world is drawn from the list, with the picture's characters and
//   colours, and written cell by cell where it changed.
// - readline keeps the line on the last row, scrolled sideways, never
//   wrapped. Its Enter ends in a line break, so the scroll region is the
//   last two rows: the break scrolls them alone, and the row above the line
//   is written anew at every paint.
// - A paint while a line is edited saves and restores the cursor, so
//   readline's idea of where it is stays true.

// The prompt the line begins with: the prompt's own text shows above it.
static const char SHORT_PROMPT[] = "> ";

// ---- Painting ----

// Enters the alternate screen where it is not entered.
static void Enter(Screen *screen) {
    if (Line_screen_given_back()) {
        screen->entered = false;
    }
    if (!screen->entered) {
        Put_terminal_text(screen->strings.enter);
        Put_terminal_text(screen->strings.mouse_on);
        screen->entered = true;
        screen->painted = false;
    }
}

// What every way out writes, for the window as it is: the whole window as
// the scroll region, then the screen left.
static void Note_the_way_out(Screen *screen) {
    char bytes[LINE_SCREEN_EXIT_SIZE];
    const char *region = Scroll_region(0, screen->grid.first_row + screen->grid.rows - 1);
    const int size =
        std::snprintf(bytes, sizeof bytes, "\033[0m%s%s%s", region != nullptr ? region : "",
                      screen->strings.mouse_off, screen->strings.leave);
    if (size > 0 && static_cast<std::size_t>(size) < sizeof bytes) {
        Set_line_screen_exit(bytes, static_cast<std::size_t>(size));
    }
}

// Sizes the grid for a window of `rows` by `columns`: at most as large as
// the largest layout, at the window's bottom left. Returns false, with a
// grid of no cells, where memory is short.
static bool Size_for_window(Grid *grid, int rows, int columns) {
    const int drawn_rows = rows < SCREEN_MOST_ROWS ? rows : SCREEN_MOST_ROWS;
    const int drawn_columns = columns < SCREEN_MOST_COLUMNS ? columns : SCREEN_MOST_COLUMNS;
    const bool sized = Size_grid(grid, drawn_rows, drawn_columns);
    // A grid of no cells still has the line on the window's last row.
    grid->first_row = rows - grid->rows;
    return sized;
}

// Makes the grid the window's size, where it changed; returns whether it did.
static bool Fit_window(Screen *screen) {
    const Grid &grid = screen->grid;
    int rows = grid.first_row + grid.rows;
    int columns = grid.columns;
    if (!Output_window_size(&rows, &columns)) {
        rows = rows > 0 ? rows : DEFAULT_WINDOW.rows;
        columns = columns > 0 ? columns : DEFAULT_WINDOW.columns;
    }
    const int drawn_rows = rows < SCREEN_MOST_ROWS ? rows : SCREEN_MOST_ROWS;
    const int drawn_columns = columns < SCREEN_MOST_COLUMNS ? columns : SCREEN_MOST_COLUMNS;
    if (drawn_rows == grid.rows && drawn_columns == grid.columns &&
        rows - drawn_rows == grid.first_row) {
        return false;
    }
    // Short of memory, the grid has no cells, and only the line shows.
    Size_for_window(&screen->grid, rows, columns);
    return true;
}

// Leaves the cursor at the start of the line's row, cleared, for readline
// to draw the prompt and the line on.
static void Hand_over_the_line(const Screen *screen) {
    Put_cursor_move(screen->grid.first_row + screen->grid.rows - 1, 0);
    Put_terminal_text(screen->grid.strings.clear_line);
}

// Paints the window whole: cleared, the scroll region set for the line, and
// every row written; the cursor is left at the start of the line's row.
static void Paint_whole(Screen *screen) {
    Fit_window(screen);
    Put_terminal_text(screen->strings.clear);
    const int rows = screen->grid.rows;
    screen->grid.region_kept = rows >= 2;
    if (rows >= 2) {
        screen->grid.region_first = screen->grid.first_row + rows - 2;
        screen->grid.region_last = screen->grid.first_row + rows - 1;
        Put_scroll_region(screen->grid.region_first, screen->grid.region_last);
    }
    Note_the_way_out(screen);
    Grid_cleared(&screen->grid);
    Draw_scene(&screen->scene, &screen->grid);
    Write_changes(&screen->grid, 0, rows - 1, Terminal_sink());
    Hand_over_the_line(screen);
    screen->painted = true;
}

// Paints what changed, the cursor left at the start of the line's row, for
// a line about to be read.
// `resized`: the window's size changed since the last paint.
static void Paint_for_a_line(Screen *screen, bool resized) {
    Enter(screen);
    if (!screen->painted || resized) {
        Paint_whole(screen);
        return;
    }
    const int rows = screen->grid.rows;
    // readline's line break at the end of the last line scrolled it here.
    Forget_row(&screen->grid, rows - 2);
    Draw_scene(&screen->scene, &screen->grid);
    Write_changes(&screen->grid, 0, rows - 1, Terminal_sink());
    Hand_over_the_line(screen);
}

// Paints what changed while a line is edited, the cursor kept where it is.
static void Paint_in_place(Screen *screen) {
    if (!screen->entered || !screen->painted || !Line_editor_in_front()) {
        return;
    }
    Draw_scene(&screen->scene, &screen->grid);
    // Nothing at all for a key that changes nothing.
    if (!Grid_changed(&screen->grid, 0, screen->grid.rows - 1)) {
        return;
    }
    Put_terminal_text(screen->strings.save);
    Write_changes(&screen->grid, 0, screen->grid.rows - 1, Terminal_sink());
    Put_terminal_text(screen->strings.restore);
}

// ---- What the program and the editor hand the screen ----

// What the turn says, each record kept up to the room there is.
static void Keep_what_the_turn_says(void *context, const Said &said) {
    Screen *screen = static_cast<Screen *>(context);
    Keep_said(&screen->said, said.kind, said.text);
}

static void On_line_read(Screen *screen, const char *text, std::size_t size) {
    if (size == 0) {
        return;
    }
    Screen_line &command = screen->command;
    command.size = 0;
    Add_text(&command, SHORT_PROMPT, LOOK_PLAIN);
    Add_text(&command, std::string_view(text, size), LOOK_PLAIN);
    screen->command_due = true;
}

static void Before_line(Screen *screen, const char *prompt) {
    screen->scene.prompt = prompt;
    if (screen->command_due || screen->said.count > 0) {
        Log_turn(&screen->scene.log, screen->command_due ? &screen->command : nullptr, screen->said,
                 Messages_coloured(), Help_columns());
        // What the turn said is said again as lines when the program ends.
        if (screen->command_due) {
            screen->shown_said = screen->said;
        }
        screen->command_due = false;
        screen->said.size = 0;
        screen->said.count = 0;
    }
    // Only a turn changes the world: its matrix is made here, for every
    // paint until the next line.
    Take_the_turn(&screen->scene);
    screen->scene.hint_shown = false;
    Clear_preview(&screen->scene.preview);
    Forget_press(&screen->scene);
    // The view may have moved under the pointer.
    Follow_the_view(&screen->scene, screen->grid.rows, screen->grid.columns);
    screen->typed.size = 0;
    if (!Line_editor_in_front()) {
        // A program in the background draws nothing; it paints whole when
        // it is continued in front.
        return;
    }
    const bool resized = Fit_window(screen);
    Paint_for_a_line(screen, resized);
}

// A key, or a paint of everything for Ctrl-L, a resize or a continue.
static void On_editor_paint(Screen *screen, Event_kind event) {
    if (event == EVENT_KEY) {
        if (screen->scene.hint_shown) {
            screen->scene.hint_shown = false;
            Paint_in_place(screen);
        }
        return;
    }
    if (event == EVENT_CONTINUED) {
        screen->entered = false;
    }
    // After a resize or a stop the cells have moved under the pointer,
    // which is named again when it next moves.
    if (event != EVENT_AGAIN) {
        screen->scene.pointing.hover_shown = false;
    }
    // readline draws the line anew after this, plainly.
    screen->typed.size = 0;
    screen->scene.hint_shown = false;
    Enter(screen);
    screen->painted = false;
    Paint_whole(screen);
}

static void On_editor_show(Screen *screen, const char *text, bool dim) {
    screen->scene.hint.size = 0;
    Add_text(&screen->scene.hint, text, dim && screen->scene.colours ? LOOK_DIM : LOOK_PLAIN);
    screen->scene.hint_shown = true;
    Paint_in_place(screen);
}

// ---- The colours of the line typed ----

// Clears the line's row for readline to draw the line on anew. readline's
// cursor is on that row, which is all its own.
static void Clear_the_line_row(const Screen *screen) {
    Put_terminal_text("\r");
    Put_terminal_text(screen->grid.strings.clear_line);
}

// Colours the line that readline has just drawn after the short prompt, on
// the last row: only where it is whole on the row and plain ASCII (a cell a
// character), and only the cells whose look must change.
//
// readline's changes to a row in its sideways scroll are not to be trusted:
// a line it scrolls, characters wider than a cell, or a prompt of its own
// (a search's, a count's "(arg: 3)") can leave the row showing other than
// the line (readline 8.2 garbles the row when a count's prompt gives way
// to a line that nearly fills it, and after a search over wide characters).
// In those states the row is drawn anew from its start at each redisplay,
// which readline draws right, and once more after them.
static void Colour_the_line(Screen *screen, const char *text, std::size_t size) {
    auto &typed = screen->typed;
    // readline scrolls the line sideways once the prompt, the line and the
    // cursor after it no longer fit in the row less its last column.
    const std::size_t room =
        screen->grid.columns > 3 ? static_cast<std::size_t>(screen->grid.columns) - 3 : 0;
    bool trusted = text != nullptr && size < sizeof typed.text && size < room;
    for (std::size_t at = 0; trusted && at < size; ++at) {
        trusted = text[at] >= 0x20 && text[at] < 0x7f;
    }
    const bool drawable = screen->entered && screen->painted && Line_editor_in_front();
    if ((!trusted || typed.untrusted) && drawable && !typed.redrawing) {
        // The redisplay this brings colours the line where it is trusted.
        typed.size = 0;
        typed.redrawing = true;
        Clear_the_line_row(screen);
        Redraw_line_plainly();
        typed.redrawing = false;
        typed.untrusted = !trusted;
        return;
    }
    if (!screen->scene.colours || !trusted || !drawable) {
        // Looks written before cannot be found again on a line whose
        // characters are not a cell each, or that readline scrolls: the line
        // is drawn again plainly, so that none outlives its reason.
        bool looks_shown = false;
        for (std::size_t at = 0; at < typed.size; ++at) {
            looks_shown = looks_shown || typed.looks[at] != LOOK_PLAIN;
        }
        typed.size = 0;
        if (looks_shown && screen->entered && Line_editor_in_front()) {
            Clear_the_line_row(screen);
            Redraw_line_plainly();
        }
        return;
    }
    // What readline changed, from the first character that differs on, it
    // wrote plainly, or shifted with the terminal's own insert and delete,
    // which carry the looks along: those cells are known plain only where
    // no look but the plain one was shown from there on.
    std::size_t same = 0;
    while (same < size && same < typed.size && text[same] == typed.text[same]) {
        ++same;
    }
    bool tail_known = true;
    for (std::size_t at = same; at < typed.size; ++at) {
        tail_known = tail_known && typed.looks[at] == LOOK_PLAIN;
    }
    Look wanted[TRIAL_LINE_SIZE];
    Looks_of_the_line(&screen->scene.preview, text, size, wanted);
    auto needs_writing = [&](std::size_t at) {
        return at < same ? wanted[at] != typed.looks[at] : !tail_known || wanted[at] != LOOK_PLAIN;
    };
    bool saved = false;
    for (std::size_t at = 0; at < size;) {
        if (!needs_writing(at)) {
            ++at;
            continue;
        }
        if (!saved) {
            Put_terminal_text(screen->strings.save);
            saved = true;
        }
        std::size_t end = at + 1;
        while (end < size && wanted[end] == wanted[at] && needs_writing(end)) {
            ++end;
        }
        Put_cursor_move(screen->grid.first_row + screen->grid.rows - 1,
                        static_cast<int>(sizeof SHORT_PROMPT - 1 + at));
        Put_terminal_text(Look_attributes(wanted[at]));
        Put_output(text + at, end - at);
        at = end;
    }
    if (saved) {
        Put_terminal_text(Look_attributes(LOOK_PLAIN));
        Put_terminal_text(screen->strings.restore);
    }
    std::memcpy(typed.text, text, size);
    std::memcpy(typed.looks, wanted, size * sizeof(Look));
    typed.size = size;
}

static void On_line_shown(Screen *screen, const char *text, std::size_t size, bool own_prompt) {
    const bool changed = Preview_line(&screen->scene.preview, text, size, *screen->scene.list);
    if (changed || screen->row_above_due || screen->paint_due) {
        screen->row_above_due = false;
        screen->paint_due = false;
        Paint_in_place(screen);
    }
    Colour_the_line(screen, own_prompt ? nullptr : text, size);
}

static void On_editor_page(Screen *screen, int pages) {
    Page_the_view(&screen->scene, screen->grid.rows, screen->grid.columns, pages);
    Follow_the_view(&screen->scene, screen->grid.rows, screen->grid.columns);
    Paint_in_place(screen);
}

// The pointer, or a Shift+arrow, which the editor asks about: what it
// changes is painted now, or, where it writes the line, with the line's
// redisplay that follows. Returns whether the scene changed.
static bool On_pointer(Screen *screen, const Pointer &asked, const char *line, std::size_t size,
                       std::size_t cursor, Line_edit *edit) {
    if (!screen->entered || !screen->painted || !Line_editor_in_front()) {
        return false;
    }
    Pointer pointer = asked;
    // Without mouse reporting a report is no pointer's: read as nothing.
    // Shift+arrows are keys, for a person with no mouse too.
    if (pointer.kind != POINTER_NUDGE && screen->strings.mouse_on[0] == '\0') {
        return false;
    }
    // A window larger than the grid has it at its bottom left.
    pointer.row -= screen->grid.first_row;
    const bool changed = Point(&screen->scene, screen->grid.rows, screen->grid.columns, pointer,
                               line, size, cursor, edit);
    if (edit->given) {
        screen->paint_due = screen->paint_due || changed;
    } else if (changed) {
        Paint_in_place(screen);
    }
    return changed;
}

// The answer the editor asks for, painted as an event's is: whole before a
// stop can come.
static bool Answer_pointer(void *context, const Pointer &pointer, const char *line,
                           std::size_t size, std::size_t cursor, Line_edit *edit) {
    Hold_stops();
    const bool changed =
        On_pointer(static_cast<Screen *>(context), pointer, line, size, cursor, edit);
    Let_stops_in();
    return changed;
}

static void Answer(Screen *screen, const Event &event);

// Everything the program, the console and the editor tell the screen. A
// stop waits until what the answer paints has left, so that the shell's
// screen, given back at the stop, gets none of it: the last hold's end
// sends it (a key's paint leaves with readline's echo, before the next wait).
static void On_event(void *context, const Event &event) {
    Screen *screen = static_cast<Screen *>(context);
    Hold_stops();
    Answer(screen, event);
    Let_stops_in();
}

static void Answer(Screen *screen, const Event &event) {
    switch (event.kind) {
    case EVENT_BEFORE_LINE:
        Before_line(screen, event.text);
        return;
    case EVENT_LINE_READ:
        On_line_read(screen, event.text, event.size);
        return;
    case EVENT_LINE_SHOWN:
        On_line_shown(screen, event.text, event.size, event.number != 0);
        return;
    case EVENT_HINT:
        On_editor_show(screen, event.text, event.number == 1);
        return;
    case EVENT_PAGE:
        On_editor_page(screen, event.number);
        return;
    case EVENT_CANCELLED:
        // The button may still be down: its next motion is a hover.
        Forget_press(&screen->scene);
        return;
    case EVENT_SCROLLED:
        // The cancelled line, with readline's ^C, scrolls onto the row above
        // the line: that row is painted again at the next line's first
        // redisplay, once the scroll has happened.
        Forget_row(&screen->grid, screen->grid.rows - 2);
        screen->typed.size = 0;
        screen->row_above_due = true;
        return;
    case EVENT_KEY:
    case EVENT_AGAIN:
    case EVENT_RESIZED:
    case EVENT_CONTINUED:
        On_editor_paint(screen, event.kind);
        return;
    }
}

// ---- Opening and closing ----

// The pointer's reports, any motion and the buttons, in the form that
// numbers cells past 223; the form before it, where a terminal has no other.
static const char MOUSE_ON[] = "\033[?1000h\033[?1002h\033[?1003h\033[?1006h";
static const char MOUSE_OFF[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

bool Open_screen(Screen *screen, Console *console, Rect *const *list, bool colours, bool mouse) {
    *screen = Screen{};
    screen->scene.list = list;
    screen->scene.colours = colours;
    Make_scene_world(&screen->scene);
    screen->grid.colours = colours;
    screen->grid.strings.move = Cursor_move;
    if (Insert_lines(1) != nullptr && Delete_lines(1) != nullptr) {
        screen->grid.strings.region = Scroll_region;
        screen->grid.strings.insert_lines = Insert_lines;
        screen->grid.strings.delete_lines = Delete_lines;
    }
    int rows = 0;
    int columns = 0;
    const bool strings =
        Copy_terminal_string("ti", screen->strings.enter, sizeof screen->strings.enter) &&
        Copy_terminal_string("te", screen->strings.leave, sizeof screen->strings.leave) &&
        Copy_terminal_string("cl", screen->strings.clear, sizeof screen->strings.clear) &&
        Copy_terminal_string("ce", screen->grid.strings.clear_line,
                             sizeof screen->grid.strings.clear_line) &&
        Copy_terminal_string("sc", screen->strings.save, sizeof screen->strings.save) &&
        Copy_terminal_string("rc", screen->strings.restore, sizeof screen->strings.restore) &&
        Line_terminal_goto("cm", 0, 0) != nullptr && Line_terminal_goto("cs", 1, 0) != nullptr;
    if (!strings || !Output_window_size(&rows, &columns) || rows < SCREEN_FEWEST_ROWS ||
        columns < SCREEN_FEWEST_COLUMNS || !Size_for_window(&screen->grid, rows, columns) ||
        screen->grid.rows == 0) {
        Free_grid(&screen->grid);
        return false;
    }
    const char *mouse_key = Line_terminal_string("Km");
    if (mouse && mouse_key != nullptr && *mouse_key != '\0') {
        std::memcpy(screen->strings.mouse_on, MOUSE_ON, sizeof MOUSE_ON);
        std::memcpy(screen->strings.mouse_off, MOUSE_OFF, sizeof MOUSE_OFF);
    }
    screen->receiver = {On_event, screen};
    screen->hearing = {Keep_what_the_turn_says, screen};
    Set_said_receiver(&screen->hearing);
    Console_on_screen(console, &screen->receiver);
    // What the editor told as it opened went to the screen the shell shows:
    // it is told again among the messages.
    if (const char *told = Line_editor_told(); told != nullptr) {
        Screen_line *line = New_log_line(&screen->scene.log);
        Add_text(line, told, LOOK_DIM);
        screen->scene.log.last_turn = 1;
    }
    Set_line_screen(&screen->receiver);
    screen->pointer_answerer = {Answer_pointer, screen};
    Set_line_pointer_answerer(&screen->pointer_answerer);
    Set_line_prompt(SHORT_PROMPT);
    return true;
}

void Close_screen(Screen *screen) {
    if (screen->scene.list == nullptr) {
        return;
    }
    Set_line_screen(nullptr);
    Set_line_pointer_answerer(nullptr);
    if (screen->entered && !Line_screen_given_back()) {
        Put_terminal_text("\033[0m");
        if (screen->grid.rows > 0) {
            Put_scroll_region(0, screen->grid.first_row + screen->grid.rows - 1);
        }
        Put_terminal_text(screen->strings.mouse_off);
        Put_terminal_text(screen->strings.leave);
    }
    // The way out leaves before the output's lines. Until it has left, a
    // signal that ends the program still writes the way out: a write
    // blocked by a slow terminal would otherwise leave it on the alternate
    // screen. Written twice, the way out does no harm.
    Send_output();
    Set_line_screen_exit(nullptr, 0);
    Set_said_receiver(nullptr);
    // The last world and what its turn said, as the lines would show them.
    int rows = 0;
    int columns = screen->grid.columns;
    Output_window_size(&rows, &columns);
    Set_picture_style(Style_for_window(columns, screen->scene.colours));
    Initialize_matrix(&screen->scene.matrix);
    Update_matrix(&screen->scene.matrix, *screen->scene.list);
    Draw_matrix(&screen->scene.matrix);
    Say_kept(screen->shown_said);
    Put_output("\n", 1);
    Free_grid(&screen->grid);
    screen->scene.list = nullptr;
}
