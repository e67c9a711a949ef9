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
    EVENT_BEFORE_LINE, // a line is about to be read: `text` is the prompt, whole
    EVENT_LINE_READ,   // the line read: `size` bytes at `text`, without its line break
    EVENT_LINE_SHOWN,  // the editor drew the line: `size` bytes at `text` (null in a search),
                       // after a prompt of its own where `number` is 1
    EVENT_KEY,         // a key came: what showed until the next key goes
    EVENT_HINT,        // the editor's hint or list, `text`, until the next key; dim where
                       // `number` is 1
    EVENT_PAGE,        // PgUp (`number` 1) or PgDn (-1)
    EVENT_AGAIN,       // Ctrl-L: everything anew
    EVENT_RESIZED,     // the window changed its size
    EVENT_CONTINUED,   // the program goes on after a stop
    EVENT_SCROLLED,    // a cancelled line ended with a line break, which scrolled
    EVENT_CANCELLED,   // Ctrl-C cancelled the line, or hinted at an empty one: a press ends
};

// What the pointer did, as the terminal reported it, or a Shift+arrow.
enum Pointer_kind : std::uint8_t {
    POINTER_PRESS,   // a button went down
    POINTER_DRAG,    // the pointer moved with a button down
    POINTER_RELEASE, // the button came up
    POINTER_HOVER,   // the pointer moved with no button down
    POINTER_WHEEL,   // the wheel turned: `step` 1 away from the person (up), -1 towards
    POINTER_NUDGE,   // a Shift+arrow: the line's cell moves by `step_x`, `step`
};

// Buttons as the terminal numbers them.
inline constexpr int POINTER_LEFT = 0;
inline constexpr int POINTER_RIGHT = 2;

struct Pointer {
    Pointer_kind kind;
    int button;
    int column; // the window's cell, 0-based, top left first
    int row;
    int step_x;
    int step;
};

// The most bytes a command that pointing writes takes.
inline constexpr std::size_t LINE_EDIT_SIZE = 48;

// An edit of the line, which a screen's answer to a pointer fills in: the
// bytes [start, end) of the line become the `size` bytes at `text` (the
// screen's, ended by a NUL, lasting until it is asked again), and the cursor
// goes to `cursor`, counted in the line after the edit.
struct Line_edit {
    bool given;
    std::size_t start;
    std::size_t end;
    const char *text;
    std::size_t size;
    std::size_t cursor;
    // It takes the place of the edit before it, made by the same gesture
    // with no key since, as the whole line: a drag is one change to undo.
    bool again;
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
