/*
** What the program, the console and the line editor tell a screen that
** holds the game: one record for every event, and one receiver. Each teller
** fills an event and hands it over; the screen answers each kind in one
** place. A kind added here is a case of that one switch.
*/
#pragma once

#include <cstddef>
#include <cstdint>

enum Event_kind : std::uint8_t {
    EVENT_SAID,        // the program printed the `size` bytes at `text` (a turn's messages)
    EVENT_BEFORE_LINE, // a line is about to be read: `text` is the prompt, whole
    EVENT_LINE_READ,   // the line read: `size` bytes at `text`, without its line break
    EVENT_LINE_SHOWN,  // the editor drew the line: `size` bytes at `text` (null in a search)
    EVENT_KEY,         // a key came: what showed until the next key goes
    EVENT_HINT,        // the editor's hint or list, `text`, until the next key
    EVENT_PAGE,        // PgUp (`number` 1) or PgDn (-1)
    EVENT_AGAIN,       // Ctrl-L: everything anew
    EVENT_RESIZED,     // the window changed its size
    EVENT_CONTINUED,   // the program goes on after a stop
    EVENT_SCROLLED,    // a cancelled line ended with a line break, which scrolled
};

struct Event {
    Event_kind kind;
    const char *text;
    std::size_t size;
    int number;
};

// Who is told: `take(context, event)`. The event and what it points to last
// only while `take` runs.
struct Event_receiver {
    void (*take)(void *context, const Event &event);
    void *context;
};

// Tells `receiver`, if any, of an event.
inline void Tell(const Event_receiver *receiver, Event_kind kind, const char *text = nullptr,
                 std::size_t size = 0, int number = 0) {
    if (receiver != nullptr && receiver->take != nullptr) {
        receiver->take(receiver->context, Event{kind, text, size, number});
    }
}
