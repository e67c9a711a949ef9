/*
** The console: standard input read in blocks of our own, the prompt, and
** the faults of both standard streams (read errors, failed writes).
*/
#pragma once

#include <cstddef>
#include <string_view>

#include "events.h"

enum Console_state {
    CONSOLE_OPEN,
    CONSOLE_ENDED,        // the input has ended; nothing reads again
    CONSOLE_READ_FAILED,  // reading the input failed; error holds why
    CONSOLE_WRITE_FAILED, // writing standard output failed; error holds why
};

inline constexpr std::size_t CONSOLE_BLOCK_SIZE = 1 << 16;

// Where the lines come from. Bytes are handed out from [next, end); when
// they run out, the console reads the next block, or the next edited line,
// unless it is a fixed text.
struct Console {
    int fd; // -1: the input is the fixed text that next and end bound
    const char *next;
    const char *end;
    Console_state state;
    int error;           // errno of the failed read or write
    bool at_terminal;    // the input and standard output are both a terminal
    bool line_break_due; // an edited line has been handed out without its line break
    bool editing;        // lines are read through the line editor
    // What Ctrl-L draws again: the caller's part, with its context, then
    // the lines of the prompt last printed before its last line, which the
    // editor shows.
    struct {
        void (*draw)(void *context);
        void *context;
        const char *prompt;
        std::size_t head_size;
    } again;
    // A screen that shows the turns around each edited line, or none.
    struct {
        const Event_receiver *receiver; // told of each line read and the wait before it
        const char *prompt;             // the prompt last printed, its text whole
    } screen;
    char block[CONSOLE_BLOCK_SIZE];
};

// Makes `console` read the file descriptor `fd` (standard input: 0) plainly.
void Open_console(Console *console, int fd);

// Returns whether a person is at the console: its input and standard output
// are both a terminal, and TERM is set and is not "dumb".
bool Console_for_a_person(const Console *console);

// Turns line editing on for a console reading standard input. Returns false,
// with nothing changed, when the build has no line editing or the terminal
// does not allow it.
bool Console_edit_lines(Console *console);

// Makes Ctrl-L, while a line is edited, clear the screen and call
// `draw(context)` (which prints the world, say), then show the prompt and the
// line typed. `console` and `context` must last while lines are edited.
void Console_on_draw_again(Console *console, void (*draw)(void *context), void *context);

// Tells `screen`, which must last, of each edited line read
// (EVENT_LINE_READ) and of the wait before it (EVENT_BEFORE_LINE, with the
// prompt), and prints no prompt: the screen shows it. Nothing for a console
// that does not edit lines.
void Console_on_screen(Console *console, const Event_receiver *screen);

// Returns the width in columns of the terminal at standard output, or 0 when
// there is none or it does not say.
int Output_window_columns();

// Makes `console` read `size` bytes at `text`, which must outlive it, and end there.
void Console_from_text(Console *console, const char *text, std::size_t size);

// Prints `prompt`, a literal (it must last, and end with its '\0'); with
// line editing, only up to its last line, which the editor shows. Nothing
// is flushed yet: that happens when reading would wait.
void Console_prompt(Console *console, std::string_view prompt);

// Returns whether the input has ended, as opposed to failing or going on.
bool Console_ended(const Console *console);

// Returns false once either standard stream has failed, noting a failed
// output with its reason first; true otherwise, also after the end of input
// (reading then says so at once).
bool Console_usable(Console *console);

// Refills the block and returns its first byte, or EOF (see Console_next_byte).
int Console_refill(Console *console);

// Returns the next byte of input, or EOF at the end of input, on a read error
// (EINTR is retried) and when the output flushed before a wait fails; the
// console's state says which. Whatever has been printed is flushed before
// the console reads anew, so a prompt is always seen before the program
// waits, while bulk input is answered with few large writes.
inline int Console_next_byte(Console *console) {
    if (console->next < console->end) {
        return static_cast<unsigned char>(*console->next++);
    }
    return Console_refill(console);
}

// Ends line editing; after the end of input at a terminal, ends the last
// prompt's line so that the shell's prompt starts on a line of its own.
// Flushes standard output and reports a fault of either stream on standard
// error as "<program>: <what failed>: <reason>". Returns 0 when there was
// none, 1 otherwise: the program's exit status.
int Close_console(Console *console, const char *program);

// Flushes standard output. Returns 0, or 1 after reporting on standard error
// as "<program>: write error: <reason>" that some write failed.
int Finish_output(const char *program);
