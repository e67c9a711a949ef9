/*
** The trial: the line read as the reader reads it (line_reading), an
** accepted command played by Play_command on a copy of the list, what the
** world says taken as records rather than printed.
*/
#include "trial.h"

#include "aux.h"
#include "commands.h"
#include "draw_rectangle.h"
#include "messages.h"
#include "save_rectangle_coordinates.h"

#include <cstring>

// What a trial hears of its turn: the trial, the id its creation draws (or
// -1), and whether the turn lacked memory.
struct Trial_hearing {
    Trial *trial;
    int new_id;
    bool lacked_memory;
};

// Keeps a record of what the turn says, its ids as the preview draws them.
static void Hear_the_turn(void *context, const Said &said) {
    auto *hearing = static_cast<Trial_hearing *>(context);
    if (said.kind == MEMORY_MESSAGE) {
        hearing->lacked_memory = true;
    }
    if (said.reason != NO_REASON) {
        hearing->trial->refused_because = said.reason;
        hearing->trial->in_the_way = said.in_the_way;
    }
    char words[160];
    const std::size_t size = Said_text(said, hearing->new_id, words, sizeof words);
    Keep_said(&hearing->trial->said, said.kind,
              said.number_count > 0 ? std::string_view(words, size) : said.text);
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
    trial->said.size = 0;
    trial->said.count = 0;
    trial->refused_because = NO_REASON;
    trial->in_the_way = -1;
    Line_reading &reading = trial->reading;
    reading = Reading_of(line, size);
    trial->command = reading.coordinate;
    if (reading.verdict == LINE_BEGUN || reading.verdict == LINE_WRONG) {
        // What the reader prints: the refusal, and the help after an unknown word.
        const std::string_view message = Refusal_message(reading.refusal);
        Keep_said(&trial->said, REFUSAL_MESSAGE, message);
        if (reading.refusal == REFUSED_UNKNOWN_WORD) {
            Keep_said(&trial->said, HELP_MESSAGE, Help_text());
        }
        trial->verdict = TRIAL_REFUSED;
        return;
    }
    if (reading.verdict != LINE_ACCEPTED || reading.command == nullptr ||
        reading.command->action == '\0') {
        return; // a blank line, help, exit, or a line too long to read
    }
    // What the world says is taken as records, in the words the turn would
    // print. A creation's id is drawn when the turn itself makes the
    // rectangle: its warnings name it '?', as the preview draws it. The id
    // the copy draws is the one Add_rect would draw now, from the clock and
    // the ids held.
    const bool creates =
        reading.coordinate.action == ACTION_CREATE && Rectangle_len(head) < MAX_RECTANGLES;
    Trial_hearing hearing{trial, creates ? Random_id(head) : -1, false};
    const Said_receiver receiver{Hear_the_turn, &hearing};
    const Said_receiver *before = Set_said_receiver(&receiver);
    trial->verdict = TRIAL_PLAYED;
    Play_on_a_copy(head, trial);
    Set_said_receiver(before);
    // A trial that could not get memory shows nothing; the turn itself will
    // say what it lacked.
    if (hearing.lacked_memory) {
        trial->verdict = TRIAL_NOTHING;
        trial->count = 0;
        trial->said.count = 0;
    }
}
