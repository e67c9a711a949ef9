/*
** The preview of the line being typed: its trial against the world, the
** world after it as a matrix, the cell its x,y names, the words that say
** what it would do or why it would be refused, and the looks of the line.
*/
#include "preview.h"

#include "aux.h"
#include "draw_rectangle.h"
#include "picture.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include <strings.h>

Look Look_of_cell(std::int32_t cell) {
    if (cell >= LABEL_OFFSET) {
        return static_cast<Look>(LOOK_ID + (cell - LABEL_OFFSET));
    }
    if (cell >= 0) {
        return static_cast<Look>(LOOK_ID + cell);
    }
    return cell == CELL_BORDER ? LOOK_BORDER : LOOK_DIM;
}

// Where the line's argument word starts: after its command word and the
// spaces around it (the line's end where there is none).
static std::size_t Argument_start(const char *text, std::size_t size) {
    std::size_t at = 0;
    while (at < size && text[at] == ' ') {
        ++at;
    }
    while (at < size && text[at] != ' ') {
        ++at;
    }
    while (at < size && text[at] == ' ') {
        ++at;
    }
    return at;
}

// Reads the x,y after the line's first word, where both are typed, into
// the preview's named cell.
static void Name_the_cell(Preview *state, const char *text, std::size_t size) {
    Preview &preview = *state;
    preview.cell_named = false;
    std::size_t at = Argument_start(text, size);
    int numbers[2] = {0, 0};
    for (int which = 0; which < 2; ++which) {
        const std::size_t start = at;
        while (at < size && text[at] >= '0' && text[at] <= '9' && numbers[which] < 1000) {
            numbers[which] = numbers[which] * 10 + (text[at] - '0');
            ++at;
        }
        if (at == start || (which == 0 && (at >= size || text[at] != ','))) {
            return;
        }
        ++at;
    }
    if (numbers[0] >= 1 && numbers[0] <= WORLD_COLUMNS && numbers[1] >= 1 &&
        numbers[1] <= WORLD_ROWS) {
        preview.cell_named = true;
        preview.x = numbers[0];
        preview.y = numbers[1];
    }
}

// The id of the rectangle of `head` that overlaps the area of `command`
// (a creation's, or a move's destination), or -1.
static int In_the_way(const Rect *head, const Coordinate &command, int skip_id) {
    const std::int32_t l = command.action == ACTION_CREATE ? command.l : 0;
    const std::int32_t h = command.action == ACTION_CREATE ? command.h : 0;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        if (r->id != skip_id && command.x < r->x + r->l && r->x < command.x + l &&
            command.y < r->y + r->h && r->y < command.y + h) {
            return r->id;
        }
    }
    return -1;
}

// The rectangle of `head` that holds the cell (x, y), or null.
static const Rect *Holding(const Rect *head, std::int32_t x, std::int32_t y) {
    for (const Rect *r = head; r != nullptr; r = r->next) {
        if (x >= r->x && x < r->x + r->l && y >= r->y && y < r->y + r->h) {
            return r;
        }
    }
    return nullptr;
}

// Adds `text` to the hint in `look`.
static void Hint(Screen_line *hint, const char *text, Look look) {
    Add_to_line(hint, text, text + std::strlen(text), &look);
}

// What the line would do, in words of the screen's own: where a rectangle
// lands or goes, what a delete removes, and why the world would refuse it
// where the program's words do not say.
static void Explain(const Preview *preview, const Rect *head, Screen_line *hint) {
    const Trial &trial = preview->trial;
    const Coordinate &command = trial.command;
    char text[128];
    const Rect *held = Holding(head, command.x, command.y);
    switch (command.action) {
    case ACTION_CREATE:
        if (trial.count > 0 && trial.after[0].id == NEW_RECT_ID) {
            const Rect &landed = trial.after[0];
            std::snprintf(text, sizeof text, "lands at rows %d-%d, columns %d-%d", landed.y,
                          landed.y + landed.h - 1, landed.x, landed.x + landed.l - 1);
            Hint(hint, text, LOOK_DIM);
        } else if (const int id = In_the_way(head, command, NEW_RECT_ID); id >= 0) {
            std::snprintf(text, sizeof text, "(in the way: %d)", id);
            Hint(hint, text, LOOK_DIM);
        }
        return;
    case ACTION_DELETE:
        if (held != nullptr) {
            std::snprintf(text, sizeof text, "deletes rectangle %d", held->id);
            Hint(hint, text, LOOK_DIM);
        } else {
            Hint(hint, "(no rectangle there)", LOOK_DIM);
        }
        return;
    default: {
        if (held == nullptr) {
            Hint(hint, "(no rectangle there)", LOOK_DIM);
            return;
        }
        const std::int32_t to =
            held->x + (command.action == ACTION_MOVE_RIGHT ? command.p : -command.p);
        for (int at = 0; at < trial.count; ++at) {
            const Rect &moved = trial.after[at];
            if (moved.id == held->id && moved.x != held->x) {
                std::snprintf(text, sizeof text, "goes to columns %d-%d, rows %d-%d", moved.x,
                              moved.x + moved.l - 1, moved.y, moved.y + moved.h - 1);
                Hint(hint, text, LOOK_DIM);
                return;
            }
        }
        if (to < 1 || to + held->l - 1 > WORLD_COLUMNS) {
            Hint(hint, "(off the world)", LOOK_DIM);
            return;
        }
        Coordinate destination = command;
        destination.x = to;
        destination.y = held->y;
        destination.l = held->l;
        destination.h = held->h;
        destination.action = ACTION_CREATE;
        if (const int id = In_the_way(head, destination, held->id); id >= 0) {
            std::snprintf(text, sizeof text, "(in the way: %d)", id);
            Hint(hint, text, LOOK_DIM);
        }
        return;
    }
    }
}

// The preview's hint: the first thing the turn would say, in the program's
// words and colours, then the screen's own words; for a line the reader
// refuses, the form its command takes.
static void Make_hint(Preview *state, const Rect *head) {
    Preview &preview = *state;
    Screen_line &hint = preview.hint;
    hint.size = 0;
    const Trial &trial = preview.trial;
    if (trial.verdict == TRIAL_NOTHING) {
        return;
    }
    Screen_log said{};
    Log_turn(&said, nullptr, trial.said, trial.said_size);
    const int lines = said.count;
    if (lines > 0) {
        const Screen_line *first = Log_back(&said, lines - 1);
        hint = *first;
        if (lines > 1) {
            char more[32];
            std::snprintf(more, sizeof more, " (+%d)", lines - 1);
            Hint(&hint, more, LOOK_DIM);
        }
    }
    if (trial.verdict == TRIAL_REFUSED) {
        // A move of +0, which the program's words put as "greater than 1".
        const std::string_view line(preview.line, preview.size);
        const std::size_t plus = line.rfind('+');
        if (plus != std::string_view::npos && line.find_first_not_of('0', plus + 1) == line.npos &&
            plus + 1 < line.size() &&
            (trial.command.action == ACTION_MOVE_RIGHT ||
             trial.command.action == ACTION_MOVE_LEFT)) {
            Hint(&hint, "  (the least is 1)", LOOK_DIM);
        }
        for (const Command_word &word : COMMAND_WORDS) {
            if (word.action == trial.command.action && word.action != '\0') {
                char form[64];
                std::snprintf(form, sizeof form, "  %s%s", word.word, word.form);
                Hint(&hint, form, LOOK_DIM);
                break;
            }
        }
        return;
    }
    Hint(&hint, hint.size > 0 ? "  " : "", LOOK_PLAIN);
    Explain(&preview, head, &hint);
}

// The world after the trial, as a matrix; a rectangle the line creates gets
// an id no other holds, and its label shows as '?'.
static void Matrix_after(Preview *state) {
    Preview &preview = *state;
    Trial &trial = preview.trial;
    preview.new_label = -1;
    Initialize_matrix(&preview.after);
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
    Name_the_cell(&preview, text, size);
    Matrix_after(&preview);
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
    if (preview.trial.verdict == TRIAL_PLAYED) {
        const std::int32_t after = preview.after.cells[y - 1][x];
        if (after != *cell) {
            const bool removed = after == CELL_EMPTY;
            if (!removed || preview.trial.command.action == ACTION_DELETE) {
                *cell = removed ? *cell : after;
                *look = LOOK_GHOST;
            } else {
                *cell = after;
                *look = Look_of_cell(after);
            }
        }
    }
    if (preview.cell_named && preview.x == x + 1 && preview.y == y) {
        *look = LOOK_GHOST;
    }
}

// The span [*start, *end) of the field `which` (0: x, 1: y, 2: l or p, 3: h)
// of the line's argument word, which follows its command word; false where
// the line has no such field.
static bool Field(const char *text, std::size_t size, int which, std::size_t *start,
                  std::size_t *end) {
    std::size_t at = Argument_start(text, size);
    for (int field = 0; at <= size; ++field) {
        std::size_t stop = at;
        while (stop < size && text[stop] != ',' && text[stop] != '+' && text[stop] != ' ') {
            ++stop;
        }
        if (field == which) {
            *start = at;
            *end = stop;
            return stop > at;
        }
        if (stop >= size || text[stop] == ' ') {
            return false;
        }
        at = stop + 1;
    }
    return false;
}

// The field that a refusal's words name, or -1.
static int Field_refused(const Trial &trial) {
    const std::string_view said(trial.said, trial.said_size);
    const bool move =
        trial.command.action == ACTION_MOVE_RIGHT || trial.command.action == ACTION_MOVE_LEFT;
    if (said.find("\"x\" coordinate") != said.npos) {
        return 0;
    }
    if (said.find("\"y\" coordinate") != said.npos) {
        return 1;
    }
    if (said.find("\"l\" value") != said.npos || (move && said.find("\"p\" value") != said.npos)) {
        return 2;
    }
    if (said.find("\"h\" value must") != said.npos) {
        return 3;
    }
    return -1;
}

void Looks_of_the_line(const Preview *preview, const char *text, std::size_t size, Look *looks) {
    for (std::size_t at = 0; at < size; ++at) {
        looks[at] = LOOK_PLAIN;
    }
    std::size_t start = 0;
    while (start < size && text[start] == ' ') {
        ++start;
    }
    std::size_t end = start;
    while (end < size && text[end] != ' ') {
        ++end;
    }
    const std::size_t word = end - start;
    bool whole = false;
    bool begun = false;
    for (const Command_word &command : COMMAND_WORDS) {
        if (word <= command.size && strncasecmp(command.word, text + start, word) == 0) {
            begun = true;
            whole = whole || word == command.size;
        }
    }
    const Look word_look = whole ? LOOK_BORDER : begun ? LOOK_PLAIN : LOOK_REFUSAL;
    for (std::size_t at = start; at < end; ++at) {
        looks[at] = word_look;
    }
    const Trial &trial = preview->trial;
    if (preview->shown && trial.verdict == TRIAL_REFUSED) {
        std::size_t field_start = 0;
        std::size_t field_end = 0;
        const int field = Field_refused(trial);
        if (field >= 0 && Field(text, size, field, &field_start, &field_end)) {
            for (std::size_t at = field_start; at < field_end; ++at) {
                looks[at] = LOOK_REFUSAL;
            }
        }
    }
}
