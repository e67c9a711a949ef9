/*
** The screen's messages: the lines of the turns, taken from the records of
** what the program said (their kinds as looks), and where they go.
*/
#pragma once

#include "grid.h"
#include "messages.h"

#include <cstddef>
#include <string_view>

// How many lines of messages are kept, the newest last.
inline constexpr int SCREEN_LOG_LINES = 128;
// The most characters of a line kept; a longer one is cut.
inline constexpr int SCREEN_LINE_SIZE = 256;

// A line of the messages, each character with its look.
struct Screen_line {
    char text[SCREEN_LINE_SIZE];
    Look looks[SCREEN_LINE_SIZE];
    int size;
};

// The lines, a ring of which `count` are used, `newest` last; of those,
// how many are the last turn's.
struct Screen_log {
    Screen_line lines[SCREEN_LOG_LINES];
    int newest;
    int count;
    int last_turn;
};

// Adds `text` to `line` after what it holds, each character in `look`: a tab
// as a space, another control character in the caret form readline shows it
// in (Esc as ^[), so that nothing the line holds reaches the terminal as a
// control; what passes SCREEN_LINE_SIZE is cut.
void Add_text(Screen_line *line, std::string_view text, Look look);

// Returns the line `back` lines before the newest (0: the newest), the log's.
Screen_line *Log_back(Screen_log *log, int back);

// Returns a new newest line, empty, which takes the place of the oldest
// when the ring is full.
Screen_line *New_log_line(Screen_log *log);

// Adds a turn: `command` (the line typed, or null), then each line that is
// not blank of each record `said` keeps, in its kind's look where `colours`
// (else plain), the help wrapped at `help_columns` as it is printed (0: not
// wrapped). They are the last turn's lines unless there are none.
void Log_turn(Screen_log *log, const Screen_line *command, const Said_kept &said, bool colours,
              int help_columns);

// Returns how many rows `line` takes at `columns`, wrapped at spaces.
int Line_rows(const Screen_line *line, int columns);

// Returns the rows that the newest `lines` lines take at `columns`.
int Log_rows(const Screen_log *log, int lines, int columns);

// Puts the rows of `line` from its row `first` on, at most `count`, in the
// grid from its row `row` down, in its own looks or all dim.
void Put_line_rows(Grid *grid, int row, const Screen_line *line, int first, int count, bool dim);

// Puts the log in the grid's rows [top, end), newest lowest, cut at the
// top: the last turn's lines in their looks, the turns before it dim. A
// last turn taller than the rows shows from its first line, cut below.
void Put_log(Grid *grid, Screen_log *log, int top, int end);
