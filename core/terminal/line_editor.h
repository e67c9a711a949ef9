/*
** Line editing at a terminal: GNU readline with a history of the session's
** lines and the terminal's modes kept safe, where the build has it. There
** is one terminal, so there is one editor, open or closed, and it is the
** file's: readline calls back without a context, and so do signals.
*/
#pragma once

#include <cstddef>

#include "events.h"

// Opens line editing on the terminal at standard input and output, with the
// program's key bindings under the user's own readline settings. From now
// until Close_line_editor, a signal that ends or stops the program gives
// the terminal back first, and the terminal echoes nothing while the program
// prints. Returns false, with the editor closed and nothing printed, when
// the build has no line editing, the terminal cannot be driven, or the
// editor is open already.
bool Open_line_editor();

// Returns whether the open editor's terminal shows colours, as its
// description says (eight or more); false for a closed editor. A build
// without line editing has no description, and takes a person's terminal to
// show colours, as most do.
bool Line_editor_has_colours();

// Gives the terminal back as it was at the opening and releases the
// session's lines; a closed editor is left alone.
void Close_line_editor();

// Makes `prompt`, which must last, the text shown before each line read.
void Set_line_prompt(const char *prompt);

// Makes Ctrl-L clear the screen and call `draw_again(context)`, which prints
// what comes before the prompt's last line (the world, say); the editor then
// shows the prompt and the line being typed. Without it, Ctrl-L clears the
// screen. `context` is the caller's, and must last.
void Set_line_draw_again(void (*draw_again)(void *context), void *context);

// Whether the hints the editor shows of its keys (how to leave, after Ctrl-C)
// are dim, as at a terminal with colours.
void Set_line_dim_hints(bool dim);

// What the program tells the editor of its command words, for Tab: each
// word and the form of what follows it, in the order Tab lists them, and
// where a line's first word lies ([*start, *end) of the `size` bytes at
// `text`), read as the program reads it.
struct Line_words {
    const char *const *words;
    const char *const *forms;
    int count;
    void (*first_word)(const char *text, int size, int *start, int *end);
};

// Makes Tab complete and list the words of `words`, which must last; null:
// Tab does nothing.
void Set_line_words(const Line_words *words);

// Shows the prompt and reads one edited line. Returns its text, without a
// line break, and its length in *size; the text is the editor's and lasts
// until the next call. Returns null at the end of input (*size 0) or when
// reading the terminal failed (*size -1, errno says why).
const char *Edit_line(long *size);

// ---- A screen around the line ----

// Makes the open editor keep its line on one row, scrolled sideways rather
// than wrapped, and tell `screen`, which must last, of what happens while a
// line is edited: each key, each redisplay of the line (EVENT_LINE_SHOWN),
// its hints and lists, PgUp and PgDn, Ctrl-L, resizes, continues and a
// cancelled line's scroll. For EVENT_KEY and EVENT_HINT the screen paints
// what must go, the cursor kept where it is; for the others that paint it
// paints everything and leaves the cursor at the start of the line's row,
// where the editor then draws the prompt and the line again. Null turns
// that off. Nothing is printed.
void Set_line_screen(const Event_receiver *screen);

// Who answers what the pointer and Shift+arrows do to the line: `answer(
// context, pointer, line, size, cursor, edit)` is asked with the `size`
// bytes of the line at `line` and the cursor's place, fills *edit where the
// line changes, and returns whether what the screen shows changed.
struct Pointer_answerer {
    bool (*answer)(void *context, const Pointer &pointer, const char *line, std::size_t size,
                   std::size_t cursor, Line_edit *edit);
    void *context;
};

// Makes the editor ask `answerer`, which must last, of each pointer's report
// and Shift+arrow while a line waits for its next command, and make the edit
// it answers as one change to undo; null: the pointer does nothing.
void Set_line_pointer_answerer(const Pointer_answerer *answerer);

// Draws the prompt and the line being edited again, whole and plainly,
// from the cursor, which the caller has put at the start of the line's
// row: for a screen that wrote looks over the line and can no longer tell
// where they stand. Nothing where no line is being edited.
void Redraw_line_plainly();

// Holds the signals that stop the program (Ctrl-Z, a background read or
// write) until Let_stops_in: a screen's paint, which gives the terminal
// back to the shell at a stop, is then never cut in two by one. Holds nest.
void Hold_stops();

// Ends a hold of Hold_stops. The last one sends what went into standard
// output meanwhile, then lets in a stop that came meanwhile, which acts now.
void Let_stops_in();

// From now until the editor next waits for a key, holds the stops and what
// goes into standard output (a screen's paint), so that it leaves with the
// line the editor then draws, in one write; as each key read does.
void Hold_until_the_next_key();

// The most bytes a way out writes for a screen.
inline constexpr std::size_t LINE_SCREEN_EXIT_SIZE = 160;

// Makes every way out of the editor (a signal that ends or stops the
// program included) write the `size` bytes at `bytes` first, which give
// the terminal back from a screen; they are copied, and more than
// LINE_SCREEN_EXIT_SIZE are not taken. Size 0: nothing.
void Set_line_screen_exit(const char *bytes, std::size_t size);

// Returns whether a stop has given the terminal back since the last call
// (the screen must then be entered again), and forgets it.
bool Line_screen_given_back();

// Returns the terminal's string for the termcap `capability` ("cl", say),
// or null when it has none or no editor is open. It lasts while the editor
// is open.
const char *Line_terminal_string(const char *capability);

// Returns the string of the termcap `capability` with its two numbers, as
// tgoto makes it (cursor: column, row; scroll region: last row, first row),
// or null. It lasts until the next call.
const char *Line_terminal_goto(const char *capability, int first, int second);

// Returns the last thing the editor told as it opened (a setting it
// refused, say), which lasts, or null for none.
const char *Line_editor_told();

// Returns whether the program is in the terminal's foreground, as far as
// it can tell; true where no editor is open.
bool Line_editor_in_front();
