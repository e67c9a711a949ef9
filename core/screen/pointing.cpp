/*
** Pointing at the world: the cell under a window's cell, and the line that
** a press, a drag, a release, a right click, the wheel or a Shift+arrow
** makes, written from the command table's words.
*/
#include "pointing.h"

#include "aux.h"
#include "commands.h"
#include "layout.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

Cell_place Cell_at(const Layout &layout, int row, int column) {
    const int width = layout.style.narrow ? 1 : 2;
    const int start = layout.style.row_numbers ? ROW_NUMBER_COLUMNS : 0;
    const int top = layout.bottom + layout.shown - 1;
    // Floor division, so that the cells left of the view go on leftwards.
    const int offset = column - start;
    const int across = offset >= 0 ? offset / width : (offset - width + 1) / width;
    Cell_place place{layout.left + across, top - (row - layout.world_row), false};
    place.in_view = offset >= 0 && across < layout.columns_shown && row >= layout.world_row &&
                    row < layout.world_row + layout.shown && place.x >= 1 &&
                    place.x <= WORLD_COLUMNS && place.y >= 1 && place.y <= WORLD_ROWS;
    return place;
}

void Forget_press(Screen_scene *scene) {
    scene->pointing.pressed = false;
    scene->pointing.dragged = false;
    scene->held.on = false;
}

// The id of the rectangle that holds the cell at `place`, or -1 for none.
static int Id_at(Rect *head, const Cell_place &place) {
    const Rect *held = Rectangle_at(head, place.x, place.y);
    return held != nullptr ? held->id : -1;
}

// The edit that makes [start, end) of the line the `size` bytes at `text`.
static Line_edit Edit_of(std::size_t start, std::size_t end, const char *text, std::size_t size,
                         std::size_t cursor) {
    return Line_edit{true, start, end, text, size, cursor, false};
}

// The line becomes, whole, the command of `kind` with the numbers given,
// one a field, laid out as its form in the table lays them: "create" and
// " x,y+l,h" with 10, 5, 3, 3 give "create 10,5+3,3".
static void Write_command(Pointing *pointing, Command_kind kind, const int *numbers, int count,
                          std::size_t size, Line_edit *edit) {
    const Command &command = COMMANDS[kind];
    char *out = pointing->written;
    const char *end = pointing->written + sizeof pointing->written;
    int used = std::snprintf(out, sizeof pointing->written, "%s", command.word);
    int field = 0;
    for (const char *form = command.form; *form != '\0' && used > 0 && out + used < end; ++form) {
        const auto room = static_cast<std::size_t>(end - (out + used));
        if (*form >= 'a' && *form <= 'z') {
            used += field < count ? std::snprintf(out + used, room, "%d", numbers[field]) : 0;
            ++field;
        } else {
            used += std::snprintf(out + used, room, "%c", *form);
        }
    }
    if (used <= 0 || out + used >= end || field != count) {
        return;
    }
    *edit = Edit_of(0, size, pointing->written, static_cast<std::size_t>(used),
                    static_cast<std::size_t>(used));
}

// Whether the command read takes a cell's x,y first.
static bool Takes_a_cell(const Line_reading &reading) {
    const Command *command = reading.command;
    return command != nullptr && command->field_count >= 2 && command->fields[0].name == 'x' &&
           command->fields[1].name == 'y';
}

// The x,y of the line read becomes x,y: where it is typed, it is replaced
// (with the ',' after an x typed alone); after a word with none yet, it goes
// in after the word and one space.
static void Write_cell(Pointing *pointing, const Line_reading &reading, const char *line,
                       std::size_t size, int x, int y, Line_edit *edit) {
    std::size_t start = 0;
    std::size_t end = 0;
    const char *space = "";
    if (reading.field_typed[0]) {
        start = reading.field[0].start;
        end = reading.field[0].end;
        if (reading.field_typed[1]) {
            end = reading.field[1].end;
        } else if (end < size && line[end] == ',') {
            ++end;
        }
    } else {
        start = reading.word.end;
        end = start;
        while (end < size && line[end] == ' ') {
            ++end;
        }
        space = " ";
    }
    const int used =
        std::snprintf(pointing->written, sizeof pointing->written, "%s%d,%d", space, x, y);
    if (used <= 0 || static_cast<std::size_t>(used) >= sizeof pointing->written) {
        return;
    }
    *edit = Edit_of(start, end, pointing->written, static_cast<std::size_t>(used),
                    start + static_cast<std::size_t>(used));
}

// A click on the cell x,y: the x,y of a command that takes one, or the
// text x,y at the cursor.
static void Click(Pointing *pointing, const char *line, std::size_t size, std::size_t cursor, int x,
                  int y, Line_edit *edit) {
    const Line_reading &reading = Reading_of(line, size);
    if (reading.verdict != LINE_UNREAD && Takes_a_cell(reading)) {
        Write_cell(pointing, reading, line, size, x, y, edit);
        // Typing goes on where the command does: at the line's end.
        if (edit->given) {
            edit->cursor = size - (edit->end - edit->start) + edit->size;
        }
        return;
    }
    const int used = std::snprintf(pointing->written, sizeof pointing->written, "%d,%d", x, y);
    if (used <= 0 || static_cast<std::size_t>(used) >= sizeof pointing->written || cursor > size) {
        return;
    }
    const auto length = static_cast<std::size_t>(used);
    // The same cell clicked again (a double click) is written once.
    if (cursor >= length && std::memcmp(line + cursor - length, pointing->written, length) == 0) {
        return;
    }
    *edit = Edit_of(cursor, cursor, pointing->written, length, cursor + length);
}

// `value` brought within 1 to `most`.
static int Clamp_wide(std::int64_t value, int most) {
    return value < 1 ? 1 : value > most ? most : static_cast<int>(value);
}

// A drag from the cell pressed to x,y: a box spanned over empty cells is
// created, a rectangle pressed in is moved sideways by the columns dragged.
static void Drag(Pointing *pointing, const Rect *pressed, std::size_t size, int x, int y,
                 Line_edit *edit) {
    // Outside the world's cells (the status line, the rulers, the row
    // numbers, the messages, the line), the pointer is at the world's edge
    // nearest to it.
    x = Clamp_wide(x, WORLD_COLUMNS);
    y = Clamp_wide(y, WORLD_ROWS);
    if (pointing->press_id < 0 || pressed == nullptr) {
        const int left = x < pointing->press_x ? x : pointing->press_x;
        const int low = y < pointing->press_y ? y : pointing->press_y;
        const int length = (x > pointing->press_x ? x - pointing->press_x : pointing->press_x - x);
        const int height = (y > pointing->press_y ? y - pointing->press_y : pointing->press_y - y);
        const int numbers[] = {left, low, length + 1, height + 1};
        Write_command(pointing, COMMAND_CREATE, numbers, 4, size, edit);
        return;
    }
    // The largest move that keeps the rectangle in the world.
    int columns = x - pointing->press_x;
    const int most_right = WORLD_COLUMNS - (pressed->x + pressed->l - 1);
    const int most_left = pressed->x - 1;
    columns = columns > most_right ? most_right : columns < -most_left ? -most_left : columns;
    if (columns == 0) {
        // Back over the column it began in: the line as it was.
        if (pointing->before_kept) {
            *edit =
                Edit_of(0, size, pointing->before, pointing->before_size, pointing->before_size);
        }
        return;
    }
    const int numbers[] = {pointing->press_x, pointing->press_y, columns > 0 ? columns : -columns};
    Write_command(pointing, columns > 0 ? COMMAND_MOVE_RIGHT : COMMAND_MOVE_LEFT, numbers, 3, size,
                  edit);
}

// The status line names the cell x,y where it is drawn, and nothing else.
static bool Hover(Pointing *pointing, const Cell_place &place) {
    const bool shown = place.in_view;
    const bool changed = shown != pointing->hover_shown ||
                         (shown && (place.x != pointing->hover_x || place.y != pointing->hover_y));
    pointing->hover_shown = shown;
    pointing->hover_x = place.x;
    pointing->hover_y = place.y;
    return changed;
}

// A Shift+arrow: the x,y the line names moves a cell; a command that takes
// one and has none yet gets the cell hovered, or the view's bottom left.
static bool Nudge(Screen_scene *scene, const Layout &layout, const Pointer &pointer,
                  const char *line, std::size_t size, Line_edit *edit) {
    Pointing *pointing = &scene->pointing;
    const Line_reading &reading = Reading_of(line, size);
    if (reading.verdict == LINE_UNREAD || !Takes_a_cell(reading)) {
        return false;
    }
    int x = pointing->hover_shown ? pointing->hover_x : layout.left;
    int y = pointing->hover_shown ? pointing->hover_y : layout.bottom;
    if (reading.field_typed[0]) {
        // The numbers typed may be as large as an int holds: the step is
        // added in a wider type, so that it cannot overflow.
        x = Clamp_wide(std::int64_t{reading.value[0]} + pointer.step_x, WORLD_COLUMNS);
        y = reading.field_typed[1]
                ? Clamp_wide(std::int64_t{reading.value[1]} + pointer.step, WORLD_ROWS)
                : y;
    }
    Write_cell(pointing, reading, line, size, x, y, edit);
    return Hover(pointing, Cell_place{x, y, true});
}

// Holds the view as it is from a press to its release, so that the cells
// under the pointer stay where they are while the ghost grows.
static void Hold_the_view(Screen_scene *scene, const Layout &layout, int rows, int columns) {
    scene->held.layout = layout;
    scene->held.rows = rows;
    scene->held.columns = columns;
    scene->held.on = true;
}

// What Point does, but for the editor's hint.
static bool Point_at_the_scene(Screen_scene *scene, int rows, int columns, const Pointer &pointer,
                               const char *line, std::size_t size, std::size_t cursor,
                               Line_edit *edit) {
    Pointing *pointing = &scene->pointing;
    *edit = Line_edit{};
    const Layout layout = Lay_out(scene, rows, columns);
    const Cell_place place = Cell_at(layout, pointer.row, pointer.column);
    if (pointer.kind != POINTER_NUDGE) {
        pointing->pointer_known = true;
        pointing->pointer_row = pointer.row;
        pointing->pointer_column = pointer.column;
    }
    switch (pointer.kind) {
    case POINTER_HOVER:
        return Hover(pointing, place);
    case POINTER_WHEEL:
        Page_the_view(scene, rows, columns, pointer.step);
        Follow_the_view(scene, rows, columns);
        return true;
    case POINTER_NUDGE:
        return Nudge(scene, layout, pointer, line, size, edit);
    case POINTER_PRESS:
        pointing->pressed = false;
        if (!place.in_view) {
            return Hover(pointing, place);
        }
        pointing->pressed = true;
        pointing->button = pointer.button;
        pointing->press_x = place.x;
        pointing->press_y = place.y;
        pointing->press_id = Id_at(*scene->list, place);
        pointing->dragged = false;
        pointing->edited = false;
        pointing->before_kept = size < sizeof pointing->before;
        if (pointing->before_kept) {
            std::memcpy(pointing->before, line, size);
            pointing->before[size] = '\0';
            pointing->before_size = size;
        }
        Hold_the_view(scene, layout, rows, columns);
        if (pointer.button == POINTER_RIGHT && pointing->press_id >= 0) {
            const int numbers[] = {place.x, place.y};
            Write_command(pointing, COMMAND_DELETE, numbers, 2, size, edit);
        }
        Hover(pointing, place);
        return true;
    case POINTER_DRAG:
        if (!pointing->pressed) {
            return Hover(pointing, place);
        }
        if (!pointing->dragged && place.x == pointing->press_x && place.y == pointing->press_y) {
            return false;
        }
        pointing->dragged = true;
        if (pointing->button == POINTER_LEFT) {
            Drag(pointing, Rectangle_at(*scene->list, pointing->press_x, pointing->press_y), size,
                 place.x, place.y, edit);
            edit->again = pointing->edited && edit->given;
            pointing->edited = pointing->edited || edit->given;
        }
        Hover(pointing, place);
        return true;
    case POINTER_RELEASE: {
        const bool clicked =
            pointing->pressed && pointing->button == POINTER_LEFT && !pointing->dragged;
        pointing->pressed = false;
        scene->held.on = false;
        if (clicked) {
            Click(pointing, line, size, cursor, pointing->press_x, pointing->press_y, edit);
        }
        return true;
    }
    }
    return false;
}

bool Follow_the_view(Screen_scene *scene, int rows, int columns) {
    Pointing *pointing = &scene->pointing;
    if (!pointing->pointer_known) {
        return false;
    }
    return Hover(pointing, Cell_at(Lay_out(scene, rows, columns), pointing->pointer_row,
                                   pointing->pointer_column));
}

bool Point(Screen_scene *scene, int rows, int columns, const Pointer &pointer, const char *line,
           std::size_t size, std::size_t cursor, Line_edit *edit) {
    *edit = Line_edit{};
    bool changed = Point_at_the_scene(scene, rows, columns, pointer, line, size, cursor, edit);
    // The editor's hint (Tab's form, a list) was about the line as it was.
    if (edit->given && scene->hint_shown) {
        scene->hint_shown = false;
        changed = true;
    }
    return changed;
}
