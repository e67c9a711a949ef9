/*
** The trial: the line read as the reader reads it, the command played by
** Apply_command on a copy of the list, with the output's sink holding back
** what it says and the picture left to nobody; then everything put back.
*/
#include "trial.h"

#include "allocation.h"
#include "aux.h"
#include "command_reader.h"
#include "draw_rectangle.h"
#include "output.h"
#include "picture.h"
#include "save_rectangle_coordinates.h"
#include "white_space.h"

#include <cstring>

// The trial's sink: what the turn says, kept up to the room there is.
static void Hold_back(void *context, const char *bytes, std::size_t size) {
    Trial *trial = static_cast<Trial *>(context);
    const std::size_t room = sizeof trial->said - trial->said_size;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(trial->said + trial->said_size, bytes, taken);
    trial->said_size += taken;
}

// A copy of the list `head`, in its order, or null with nothing kept when
// a node cannot be had (*failed is then set).
static Rect *Copy_list(const Rect *head, bool *failed) {
    Rect *copy = nullptr;
    Rect **last = &copy;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        Rect *node = static_cast<Rect *>(Allocate(sizeof(Rect)));
        if (node == nullptr) {
            *failed = true;
            return Free_all_rect(copy);
        }
        *node = *r;
        node->next = nullptr;
        *last = node;
        last = &node->next;
    }
    return copy;
}

// Reads the line as the reader does (leading white space skipped, a
// carriage return at its end dropped, cut at a NUL), into `text`. Returns
// false for a line too long to try or a blank one.
static bool Take_line(const char *line, std::size_t size, char (&text)[TRIAL_LINE_SIZE]) {
    std::size_t start = 0;
    while (start < size && Is_space(static_cast<unsigned char>(line[start]))) {
        ++start;
    }
    const char *nul = static_cast<const char *>(std::memchr(line + start, '\0', size - start));
    std::size_t end = nul != nullptr ? static_cast<std::size_t>(nul - line) : size;
    if (end > start && line[end - 1] == '\r' && nul == nullptr) {
        --end;
    }
    if (start == size || end - start + 1 > sizeof text) {
        return false;
    }
    std::memcpy(text, line + start, end - start);
    text[end - start] = '\0';
    return true;
}

// Plays the command on a copy of the world and keeps the world after it.
static void Play_on_a_copy(const Rect *head, Trial *trial) {
    bool failed = false;
    Rect *copy = Copy_list(head, &failed);
    if (failed) {
        trial->verdict = TRIAL_NOTHING;
        return;
    }
    const Rect *before = copy;
    Matrix unused;
    copy = Apply_command(copy, &trial->command, &unused);
    const bool created = trial->command.action == ACTION_CREATE && copy != before;
    trial->count = 0;
    for (const Rect *r = copy; r != nullptr && trial->count < MAX_RECTANGLES; r = r->next) {
        Rect &kept = trial->after[trial->count];
        kept = *r;
        kept.next = nullptr;
        if (created && trial->count == 0) {
            kept.id = NEW_RECT_ID;
        }
        ++trial->count;
    }
    Free_all_rect(copy);
}

void Try_line(const char *line, std::size_t size, const Rect *head, Trial *trial) {
    trial->verdict = TRIAL_NOTHING;
    trial->command = Coordinate{};
    trial->count = 0;
    trial->said_size = 0;
    char text[TRIAL_LINE_SIZE];
    if (!Take_line(line, size, text)) {
        return;
    }
    const long failures_before = Failed_allocations();
    const Output_sink before = Set_output_sink({Hold_back, trial});
    const Picture_style style = Current_picture_style();
    Picture_style nobody = style;
    nobody.drawn_elsewhere = true;
    Set_picture_style(nobody);

    Str_to_lower(text);
    if (Command_verify(text, &trial->command) == 1) {
        trial->verdict = TRIAL_REFUSED;
    } else if (std::strcmp(text, "exit") != 0 && std::strcmp(text, "help") != 0) {
        trial->verdict = TRIAL_PLAYED;
        Play_on_a_copy(head, trial);
    }

    Set_picture_style(style);
    Set_output_sink(before);
    // A trial that could not get memory shows nothing; the turn itself will
    // say what it lacked.
    if (Failed_allocations() != failures_before) {
        trial->verdict = TRIAL_NOTHING;
        trial->count = 0;
        trial->said_size = 0;
    }
}
