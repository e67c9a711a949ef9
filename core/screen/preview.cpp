/*
** The preview of the line being typed: its trial against the world, the
** world after it as a matrix, the cell its x,y names, the words that say
** what it would do or why it would be refused, and the looks of the line.
*/
#include "preview.h"

#include "aux.h"
#include "commands.h"
#include "draw_rectangle.h"
#include "picture.h"

#include <cstdio>
#include <cstring>

#include <strings.h>

// The cell that the line's x,y names, where both are typed and inside the world.
static void Name_the_cell(Preview *state) {
    Preview &preview = *state;
    const Line_reading &reading = preview.trial.reading;
    preview.cell_named = false;
    if (reading.command == nullptr || reading.command->field_count < 2 || !reading.field_typed[0] ||
        !reading.field_typed[1]) {
        return;
    }
    const std::int32_t x = reading.value[0];
    const std::int32_t y = reading.value[1];
    if (x >= 1 && x <= WORLD_COLUMNS && y >= 1 && y <= WORLD_ROWS) {
        preview.cell_named = true;
        preview.x = x;
        preview.y = y;
    }
}

// The rectangle of `head` that holds the cell (x, y), or null.
static const Rect *Holding(const Rect *head, std::int32_t x, std::int32_t y) {
    // The list is the caller's and not changed here.
    return Rectangle_at(const_cast<Rect *>(head), x, y);
}

// Adds `text` to the hint in `look`.
static void Hint(Screen_line *hint, const char *text, Look look) {
    Add_text(hint, text, look);
}

// What the line would do, in words of the screen's own: where a rectangle
// lands or goes, what a delete removes, and why the world would refuse it
// where the program's words do not say.
static void Explain(Preview *state, const Rect *head, Screen_line *hint) {
    const Preview *preview = state;
    const Trial &trial = preview->trial;
    const Coordinate &command = trial.command;
    const Command *row = Command_of_action(command.action);
    if (row == nullptr) {
        return;
    }
    char text[128];
    // Why the world refuses it, as the world says.
    switch (trial.refused_because) {
    case NO_REASON:
    case WORLD_FULL:
        break;
    case NO_RECTANGLE_THERE:
        Hint(hint, "(no rectangle there)", LOOK_DIM);
        return;
    case OFF_THE_WORLD:
        Hint(hint, "(off the world)", LOOK_DIM);
        return;
    case IN_THE_WAY:
        std::snprintf(text, sizeof text, "(in the way: %d)", trial.in_the_way);
        Hint(hint, text, LOOK_DIM);
        state->named_id = trial.in_the_way;
        return;
    }
    switch (row->kind) {
    case COMMAND_HELP:
    case COMMAND_EXIT:
        return;
    case COMMAND_CREATE:
        if (trial.count > 0 && trial.after[0].id == NEW_RECT_ID) {
            const Rect &landed = trial.after[0];
            std::snprintf(text, sizeof text, "lands at rows %d-%d, columns %d-%d", landed.y,
                          landed.y + landed.h - 1, landed.x, landed.x + landed.l - 1);
            Hint(hint, text, LOOK_DIM);
        }
        return;
    case COMMAND_DELETE:
        if (const Rect *held = Holding(head, command.x, command.y); held != nullptr) {
            std::snprintf(text, sizeof text, "deletes rectangle %d", held->id);
            Hint(hint, text, LOOK_DIM);
        }
        return;
    case COMMAND_MOVE_RIGHT:
    case COMMAND_MOVE_LEFT: {
        const Rect *held = Holding(head, command.x, command.y);
        for (int at = 0; held != nullptr && at < trial.count; ++at) {
            const Rect &moved = trial.after[at];
            if (moved.id == held->id && moved.x != held->x) {
                std::snprintf(text, sizeof text, "goes to columns %d-%d, rows %d-%d", moved.x,
                              moved.x + moved.l - 1, moved.y, moved.y + moved.h - 1);
                Hint(hint, text, LOOK_DIM);
                return;
            }
        }
        return;
    }
    }
}

// Where the field being typed may lie, in the screen's words: "l: 3 to 51
// from x=30", or "l: 3 to 81 less x" before x is typed.
static void Field_range(const Line_reading &reading, Screen_line *hint) {
    const Command &command = *reading.command;
    const int at = reading.open_field;
    if (at < 0 || at >= command.field_count) {
        return;
    }
    const Command_field &field = command.fields[at];
    char text[80];
    const int less = field.less_field;
    if (less < 0) {
        std::snprintf(text, sizeof text, "   %c: %d to %d", field.name, field.least, field.most);
    } else if (reading.field_typed[less] && reading.value[less] >= command.fields[less].least &&
               reading.value[less] <= command.fields[less].most) {
        std::snprintf(text, sizeof text, "   %c: %d to %d from %c=%d", field.name, field.least,
                      field.most - reading.value[less], command.fields[less].name,
                      reading.value[less]);
    } else {
        std::snprintf(text, sizeof text, "   %c: %d to %d less %c", field.name, field.least,
                      field.most, command.fields[less].name);
    }
    Hint(hint, text, LOOK_DIM);
}

// The hint of a line that can still become an accepted command, whose
// text is `text`: the form of its command (of each command its word may
// become), and where the field being typed may lie. Dim: nothing is wrong
// yet.
static void Calm_hint(const Line_reading &reading, const char *text, Screen_line *hint) {
    if (reading.command == nullptr) {
        const std::size_t typed = reading.word.end - reading.word.start;
        for (const Command &command : COMMANDS) {
            if (typed < command.size &&
                strncasecmp(command.word, text + reading.word.start, typed) == 0) {
                char form[64];
                std::snprintf(form, sizeof form, "%s%s%s", hint->size > 0 ? "   " : "",
                              command.word, command.form);
                Hint(hint, form, LOOK_DIM);
            }
        }
        return;
    }
    char form[64];
    std::snprintf(form, sizeof form, "%s%s", reading.command->word, reading.command->form);
    Hint(hint, form, LOOK_DIM);
    Field_range(reading, hint);
}

// The preview's hint. A line that can still become an accepted command
// shows its form, calmly; a line refused whatever follows, the refusal's
// first line in the program's words and colours, then, where those words
// mislead, what holds; a line the turn would play, the first thing it would
// say, then the screen's own words of what it does.
static void Make_hint(Preview *state, const Rect *head) {
    Preview &preview = *state;
    Screen_line &hint = preview.hint;
    hint.size = 0;
    preview.named_id = -1;
    const Trial &trial = preview.trial;
    if (trial.verdict == TRIAL_NOTHING) {
        return;
    }
    const Line_reading &reading = trial.reading;
    if (trial.verdict == TRIAL_REFUSED && reading.verdict == LINE_BEGUN) {
        Calm_hint(reading, preview.line, &hint);
        return;
    }
    Screen_log said{};
    Log_turn(&said, nullptr, trial.said, Messages_coloured(), 0);
    const int lines = said.count;
    if (lines > 0) {
        hint = *Log_back(&said, lines - 1);
        if (lines > 1 && trial.verdict == TRIAL_PLAYED) {
            char more[32];
            std::snprintf(more, sizeof more, " (and %d more)", lines - 1);
            Hint(&hint, more, LOOK_DIM);
        }
    }
    if (trial.verdict == TRIAL_REFUSED) {
        const bool move = reading.command != nullptr && reading.command->kind != COMMAND_CREATE &&
                          reading.command->kind != COMMAND_DELETE;
        // A move's p, which the program's words put as "greater than 1", or
        // as a surplus when it has three digits or a leading zero.
        if (move && (reading.refusal == REFUSED_P || reading.refusal == REFUSED_SURPLUS)) {
            Hint(&hint, "  (p: 1 to 99, its digits alone)", LOOK_DIM);
        }
        if (reading.command != nullptr) {
            char form[64];
            std::snprintf(form, sizeof form, "  %s%s", reading.command->word,
                          reading.command->form);
            Hint(&hint, form, LOOK_DIM);
        } else if (reading.refusal == REFUSED_UNKNOWN_WORD) {
            Hint(&hint, "  (help lists the commands)", LOOK_DIM);
        }
        return;
    }
    Hint(&hint, hint.size > 0 ? "  " : "", LOOK_PLAIN);
    Explain(&preview, head, &hint);
}

// Whether the cell (x, y), 1-based, is one of `r`'s.
static bool Holds(const Rect &r, std::int32_t x, std::int32_t y) {
    return x >= r.x && x < r.x + r.l && y >= r.y && y < r.y + r.h;
}

// The world after the trial, as a matrix, and the cells the turn changes:
// every cell whose character changes, and every cell of a rectangle that
// the turn places, moves or lets fall, so that each is drawn whole where it
// will be. A rectangle the line creates gets an id no other holds, and its
// label shows as '?'; a cell that a delete empties shows what it removes.
static void Matrix_after(Preview *state, const Rect *head) {
    Preview &preview = *state;
    Trial &trial = preview.trial;
    preview.new_label = -1;
    Initialize_matrix(&preview.after);
    for (auto &row : preview.marked) {
        for (bool &cell : row) {
            cell = false;
        }
    }
    if (trial.verdict != TRIAL_PLAYED) {
        return;
    }
    std::uint32_t held = 0;
    for (int at = 0; at < trial.count; ++at) {
        held |= trial.after[at].id >= 0 ? 1u << trial.after[at].id : 0;
    }
    Rect list[MAX_RECTANGLES];
    for (int at = 0; at < trial.count; ++at) {
        list[at] = trial.after[at];
        list[at].next = at + 1 < trial.count ? &list[at + 1] : nullptr;
        if (list[at].id == NEW_RECT_ID) {
            std::int32_t spare = 0;
            while (((held >> spare) & 1u) != 0) {
                ++spare;
            }
            list[at].id = spare;
            preview.new_label = spare + LABEL_OFFSET;
        }
    }
    Update_matrix(&preview.after, trial.count > 0 ? list : nullptr);
    Matrix before;
    Initialize_matrix(&before);
    Update_matrix(&before, head);
    // A delete's rectangle, whose emptied cells show it.
    const Rect *removed = trial.command.action == ACTION_DELETE
                              ? Holding(head, trial.command.x, trial.command.y)
                              : nullptr;
    // Every cell whose character changes; a cell a delete empties shows
    // what it removes.
    for (std::int32_t y = 1; y <= WORLD_ROWS; ++y) {
        for (std::int32_t x = 1; x <= WORLD_COLUMNS; ++x) {
            std::int32_t &after = preview.after.cells[y - 1][x - 1];
            const std::int32_t was = before.cells[y - 1][x - 1];
            preview.marked[y - 1][x - 1] = after != was;
            if (after != was && after == CELL_EMPTY && removed != nullptr &&
                Holds(*removed, x, y)) {
                after = was;
            }
        }
    }
    // Each rectangle the turn places, moves or lets fall, whole.
    for (int at = 0; at < trial.count; ++at) {
        const Rect &now = list[at];
        const Rect *then = nullptr;
        for (const Rect *r = head; r != nullptr; r = r->next) {
            then = r->id == trial.after[at].id ? r : then;
        }
        if (then != nullptr && then->x == now.x && then->y == now.y) {
            continue;
        }
        for (std::int32_t y = now.y; y < now.y + now.h; ++y) {
            for (std::int32_t x = now.x; x < now.x + now.l; ++x) {
                preview.marked[y - 1][x - 1] = true;
            }
        }
    }
}

bool Preview_line(Preview *state, const char *text, std::size_t size, const Rect *head) {
    Preview &preview = *state;
    if (text == nullptr || size == 0 || size >= sizeof preview.line) {
        return Clear_preview(&preview);
    }
    if (preview.shown && size == preview.size && std::memcmp(text, preview.line, size) == 0) {
        return false; // the cursor moved, or nothing changed
    }
    std::memcpy(preview.line, text, size);
    preview.size = size;
    Try_line(text, size, head, &preview.trial);
    Name_the_cell(&preview);
    Matrix_after(&preview, head);
    Make_hint(&preview, head);
    preview.shown = true;
    return true;
}

bool Clear_preview(Preview *preview) {
    const bool shown = preview->shown;
    preview->shown = false;
    preview->size = 0;
    return shown;
}

char Preview_character(const Preview *preview, std::int32_t cell) {
    return preview->shown && preview->new_label >= 0 && cell == preview->new_label
               ? '?'
               : Cell_character(cell);
}

void Preview_cell(const Preview *state, int x, int y, std::int32_t *cell, Look *look) {
    const Preview &preview = *state;
    if (!preview.shown) {
        return;
    }
    if (preview.trial.verdict == TRIAL_PLAYED && preview.marked[y - 1][x]) {
        *cell = preview.after.cells[y - 1][x];
        *look = LOOK_GHOST;
    }
    if (preview.cell_named && preview.x == x + 1 && preview.y == y) {
        *look = LOOK_GHOST;
    }
}

void Looks_of_the_line(const Preview *preview, const char *text, std::size_t size, Look *looks) {
    for (std::size_t at = 0; at < size; ++at) {
        looks[at] = LOOK_PLAIN;
    }
    const Trial &trial = preview->trial;
    if (!preview->shown || size != preview->size || std::memcmp(text, preview->line, size) != 0) {
        return; // the reading is of another line
    }
    const Line_reading &reading = trial.reading;
    // The command word bold; a word that begins no command in the refusal's colour.
    const Look word_look = reading.command != nullptr      ? LOOK_BORDER
                           : reading.verdict == LINE_BEGUN ? LOOK_PLAIN
                                                           : LOOK_REFUSAL;
    for (std::size_t at = reading.word.start; at < reading.word.end && at < size; ++at) {
        looks[at] = word_look;
    }
    const int field = reading.refused_field;
    // Red only for what no continuation of the line can mend.
    if (reading.verdict == LINE_WRONG && field >= 0 && reading.field_typed[field]) {
        for (std::size_t at = reading.field[field].start;
             at < reading.field[field].end && at < size; ++at) {
            looks[at] = LOOK_REFUSAL;
        }
    }
}
