/*
** A trial of a turn: what a line would do if it were run now, played by the
** same code as the turn on a copy of the world, what it says taken as
** records. It prints nothing, changes no state of the real world, and
** reports no failure of its own.
*/
#pragma once

#include "line_reading.h"
#include "messages.h"
#include "rectworld.h"

#include <cstddef>

// The longest line a trial plays; a longer one is not tried.
inline constexpr std::size_t TRIAL_LINE_SIZE = READ_LINE_SIZE;

enum Trial_verdict {
    TRIAL_NOTHING, // a blank line, help, exit, a line too long, or no memory
    TRIAL_REFUSED, // the reader refuses the line; `said` holds why
    TRIAL_PLAYED,  // the turn plays the command; `after` is the world after it
};

// What a line would do. For a command played, `after` holds the world's
// rectangles after the turn, in the list's order, their `next` null; a
// rectangle the turn creates is first, and its id is not drawn (NEW_RECT_ID).
struct Trial {
    Trial_verdict verdict;
    Line_reading reading; // the line, as the reader reads it
    Coordinate command;
    int count;
    Rect after[MAX_RECTANGLES];
    // What the turn says, as it would say it, the picture left out; and why
    // the world refuses it, where it does, with the rectangle in the way.
    Said_kept said;
    Refusal_reason refused_because;
    int in_the_way;
};

// Tries the `size` bytes of `line` (no line break) against the world of the
// list `head`, as the next turn would play them, and fills *trial. The
// list, the output and every other state are left as they were.
void Try_line(const char *line, std::size_t size, const Rect *head, Trial *trial);
