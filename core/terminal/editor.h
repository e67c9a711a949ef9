/*
** The line editor's own: the one record of its state, what its signal
** handlers note beside it, and what its files call of each other. Nothing
** outside core/terminal/ includes this; the program sees line_editor.h.
*/
#pragma once

#include "readline_private.h"

#include <csignal>
#include <cstddef>
#include <cstdio>

#include <termios.h>

// How many of the session's lines Up and Down can reach, unless the user's
// settings say otherwise (history-size).
constexpr int HISTORY_SIZE = 500;

// How deep a user's settings may include other files (and keymaps nest).
constexpr int INCLUDE_DEPTH = 10;

// The keymaps a line is edited with: emacs's, and vi's insert and command keys.
inline const char *const TOP_KEYMAPS[] = {"emacs", "vi-insert", "vi-command"};

// rl_editing_mode's value for vi's keys (readline's vi_mode).
constexpr int VI_MODE = 0;

// What the signal handlers note, acted on where readline may be called;
// the only state a handler writes, so each is a volatile sig_atomic_t.
struct Noted {
    // A line is being edited: the modes readline set for it hold.
    volatile std::sig_atomic_t editing_now;
    volatile std::sig_atomic_t window_changed;
    volatile std::sig_atomic_t continued;
    // A stop that the program saw: the shell then moves the cursor to a
    // line of its own before the program goes on.
    volatile std::sig_atomic_t stop_seen;
    // Ctrl-C as a signal (SIGINT, between lines), which cancels the line.
    volatile std::sig_atomic_t interrupted;
};

// The walk through the history (history_walk.cpp).
struct History_walk {
    int back; // how many lines back the line shown is; 0 is the line typed
    // Each line's text as edited since the line began, or null where it is
    // as it was, for the `room` lines nearest: the history itself stays as
    // it is. The user's settings size the history, and may size it anew.
    char **edited;
    int room;
    long next; // after Ctrl-O, the index (history_get's) to show next, or 0
};

// The word Alt-. put in last (history_walk.cpp).
struct Yanked {
    int back;  // how many lines back the word came from
    int start; // where the word put in lies in the line
    int end;
};

// Where Ctrl-C has left the line (keys.cpp, bindings.cpp).
struct Ctrl_c_state {
    // The hint on how to leave was the last thing Ctrl-C showed, with no
    // key typed since: Ctrl-C then ends the program.
    bool hinted;
    // The line readline returns was cancelled.
    bool cancelled;
    // Ctrl-C came inside a command: the line is cancelled even when empty.
    bool elsewhere;
    // Ctrl-C came inside a command, and the line is cancelled at the next
    // command key; the give-up keys handed since.
    bool due;
    int give_ups;
};

// The editor's state. There is one terminal, so there is one editor: readline
// calls back without a context, and so do signals, so the record is held in
// one place, `editor`, and reset whole when the editor opens.
struct Editor {
    // The modes found at the opening, which every way out gives back; the
    // quiet modes between lines; and the modes readline sets for a line.
    struct {
        termios found;
        termios quiet;
        termios editing;
    } modes;
    // Each signal's action before the opening, by number, given back at the end.
    struct sigaction actions_before[NSIG];
    // The session: whether it is open, the prompt (which must last), the
    // last line read (readline's, freed at the next read), the errno of a
    // read that failed (else 0), whether hints are dim, what Ctrl-L draws,
    // whether the terminal has ended or failed (nothing reads it again), and
    // whether typed text is UTF-8 (read a character at a time).
    struct {
        bool open;
        const char *prompt;
        char *line_read;
        int read_error;
        bool dim_hints;
        void (*draw_again)();
        bool input_over;
        bool utf8_text;
        // What has been told once in a run.
        bool told_of_vi;
        bool told_of_a_long_line;
    } session;
    // Keys read ahead: the bytes of one UTF-8 character, handed to readline
    // in turn, and the byte that broke a character off, read again after it.
    struct {
        unsigned char bytes[4];
        int count;
        int handed;
        int pushed_back;
        // Whether the last key was read in an incremental search.
        bool in_a_search;
        // The undo list of the line typed before a non-incremental search
        // (see Free_abandoned_search).
        UNDO_LIST *undo_before_search;
    } keys;
    History_walk walk;
    Yanked yank;
    Ctrl_c_state ctrl_c;
};

extern Editor editor;
extern Noted noted;
