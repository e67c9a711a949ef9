/*
** The trial: the line read as the reader reads it (line_reading), an
** accepted command played by Play_command on a copy of the list, with the
** output holding back what the world says.
*/
#include "trial.h"

#include "allocation.h"
#include "aux.h"
#include "commands.h"
#include "draw_rectangle.h"
#include "messages.h"
#include "output.h"
#include "save_rectangle_coordinates.h"

#include <cstring>

// Keeps what the reader would say of a refused line, as the turn says it.
static void Keep_trial_said(Trial *trial, const char *bytes, std::size_t size) {
    const std::size_t room = sizeof trial->said - trial->said_size;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(trial->said + trial->said_size, bytes, taken);
    trial->said_size += taken;
}

// Plays the command on a copy of the world and keeps the world after it.
static void Play_on_a_copy(const Rect *head, Trial *trial) {
    bool failed = false;
    Rect *copy = Copy_rect_list(head, &failed);
    if (failed) {
        trial->verdict = TRIAL_NOTHING;
        return;
    }
    const Rect *before = copy;
    bool changed = false;
    copy = Play_command(copy, &trial->command, &changed);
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
    Line_reading &reading = trial->reading;
    Read_line(line, size, &reading);
    trial->command = reading.coordinate;
    if (reading.verdict == LINE_BEGUN || reading.verdict == LINE_WRONG) {
        // What the reader prints: the refusal, and the help after an unknown word.
        const std::string_view message = Refusal_message(reading.refusal);
        Keep_trial_said(trial, message.data(), message.size());
        if (reading.refusal == REFUSED_UNKNOWN_WORD) {
            Keep_trial_said(trial, Help_text(), std::strlen(Help_text()));
        }
        trial->verdict = TRIAL_REFUSED;
        return;
    }
    if (reading.verdict != LINE_ACCEPTED || reading.command == nullptr ||
        reading.command->action == '\0') {
        return; // a blank line, help, exit, or a line too long to read
    }
    // The world's own refusals and warnings are held back as the turn says them.
    const long failures_before = Failed_allocations();
    Output_held held = {trial->said, sizeof trial->said, 0};
    Hold_output(&held);
    // A creation's id is drawn when the turn itself makes the rectangle: its
    // warnings name it '?', as the preview draws it. The id the copy draws
    // is the one Add_rect would draw now, from the clock and the ids held.
    const bool creates =
        reading.coordinate.action == ACTION_CREATE && Rectangle_len(head) < MAX_RECTANGLES;
    Set_id_not_drawn(creates ? Random_id(head) : -1);
    trial->verdict = TRIAL_PLAYED;
    Play_on_a_copy(head, trial);
    Set_id_not_drawn(-1);
    Stop_holding_output();
    trial->said_size = held.size;
    // A trial that could not get memory shows nothing; the turn itself will
    // say what it lacked.
    if (Failed_allocations() != failures_before) {
        trial->verdict = TRIAL_NOTHING;
        trial->count = 0;
        trial->said_size = 0;
    }
}
