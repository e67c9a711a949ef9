/*
** The line editor's own: the one record of its state, what its signal
** handlers note beside it, and what its files call of each other. Nothing
** outside core/terminal/ includes this; the program sees line_editor.h.
*/
#pragma once

#include "key_decoder.h"
#include "line_editor.h"
#include "readline_private.h"

#include <csignal>
#include <cstddef>
#include <cstdio>

#include <termios.h>

// Why the editor is built as it is, one reason leading to the next:
// - The terminal echoes nothing from the moment a line is read until the
//   next prompt (the quiet modes), so that type-ahead is not echoed into the
//   picture being printed; readline echoes it itself once it reads it.
// - So readline must not take the terminal's modes or signals as its own
//   (it would give back the modes it found, which may be the quiet ones);
//   the program handles every signal that ends, stops or resizes it.
// - A handler may not call readline, so handlers only note what came, and
//   the key reader acts on it: it waits for a key with those signals let in
//   atomically (ppoll), so none that arrives is left unseen until a key.
// - readline is called the blocking way, readline(), with the key reader as
//   its getc function: its callback interface crashes when a key of an
//   incremental search calls readline again from inside it.
// - The key reader also reads Ctrl-C as a key (ISIG is off while a line is
//   edited), so that a Ctrl-C inside a command (a prefix key, a search) is
//   seen where it was typed, and two in one write are two.
// - The pointer's reports are read by the key reader too, before readline
//   sees a byte of them: readline would read one as keys (an Esc ending a
//   search, the rest typed into the line). Only a report that came alone,
//   to a line waiting for its next command, points at anything; one typed
//   ahead between lines, one amid a paste, in a search or after a prefix
//   key is read as nothing, and so is one cut short.
// - What a key makes the terminal show leaves in one write, just before
//   the key reader waits for the next key: readline's echo, the screen's
//   paint and the program's texts alike go into standard output's block
//   (readline writes through a stream into it that keeps nothing back),
//   one way in the order written, and the stops
//   are held from the key read until that write, so that no stop cuts a
//   paint in two or leaves half of one for the shell's screen.
// - readline 8.2 loses memory or crashes in some of its own commands (the
//   history walk, completion, yank-last-arg, vi's keys); the program does
//   those itself, or refuses them, and mends the rest from outside. Every
//   look at readline's state and every private name is behind one door,
//   readline_private.h; the mends that reach inside readline are taken with
//   8.2 alone, and any other version builds and plays without them.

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
    // A way out has given the terminal back from the screen (a stop).
    volatile std::sig_atomic_t screen_given_back;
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
        void (*draw_again)(void *context);
        void *draw_context;
        bool input_over;
        bool utf8_text;
        // What has been told once in a run, and the last thing told
        // before the first line was edited (a literal), or null.
        bool told_of_vi;
        bool told_of_a_long_line;
        const char *told_at_the_opening;
        // The program's command words, for Tab, or null.
        const Line_words *words;
    } session;
    // The screen the line is kept on, or null; and what every way out
    // writes to leave it, which a signal handler reads: its size is set
    // to 0 while the bytes change.
    struct {
        const Event_receiver *hooks;
        const Pointer_answerer *pointer_answerer;
        char exit_bytes[LINE_SCREEN_EXIT_SIZE];
        volatile std::sig_atomic_t exit_size;
    } screen;
    // Keys read ahead: the bytes of one UTF-8 character, handed to readline
    // in turn; the inputs read that no key has taken yet (see keys.cpp),
    // each with whether it had to be waited for; whether the last byte read
    // had to be waited for (nothing had come ahead of it), and whether the
    // last thing read was a pointer's report that came by itself.
    struct {
        unsigned char bytes[4];
        int count;
        int handed;
        int pending[KEY_MOST_INPUTS];
        bool pending_waited[KEY_MOST_INPUTS];
        int pending_count;
        bool waited;
        bool after_report;
        // The last key was a report cut off, whose tail may come next.
        bool report_tail;
        // The last change to undo is the pointer's, with no key since.
        bool pointer_edited;
        // The undo list of the line typed before a non-incremental search
        // (see Free_abandoned_search).
        UNDO_LIST *undo_before_search;
    } keys;
    History_walk walk;
    Yanked yank;
    Ctrl_c_state ctrl_c;
    // How many holds of the stops are open (Hold_stops), and whether the
    // key reader holds one from a key read to its next wait; and the
    // stream readline writes to, into standard output's block.
    int stops_held;
    bool key_holds_stops;
    FILE *terminal_stream;
};

extern Editor editor;
extern Noted noted;

// ==== What the files call of each other, by the file that defines it ====

// ---- modes.cpp ----

// Ends the program as an interrupt at its default does, the terminal given
// back first.
void End_by_interrupt();

// The taken signals, which no handler of theirs is interrupted by.
sigset_t Taken_set();

// Whether the program is in the terminal's foreground, as far as it can
// tell: a terminal that is not its controlling one has no background.
bool In_foreground();

// A terminal that has hung up ends the program as its SIGHUP does, whichever
// of the two the program sees first; where SIGHUP is ignored (nohup), the
// failed read is told as any other.
void End_if_hung_up();

// The modes the program holds the terminal in now.
void Take_terminal();

// Takes every signal that ends, stops, continues or resizes the program,
// keeping each one's action before; one that was ignored stays ignored.
void Take_signals();

// Gives every signal taken the action it had before.
void Give_signals_back();

// ---- keys.cpp ----

// Writes `text` on a line of its own under the line being edited, dim where
// `dim` and the hints are, which readline then draws again; on a screen, the
// screen shows it.
void Show_under_the_line(const char *text, bool dim);

// A key that one of the program's commands reads, as readline's own read them.
int Read_more_key();

// Sends what waits for the terminal: standard output's block, where
// readline writes too (and stdout's buffer, where readline's stream into
// the block could not be made).
void Send_to_the_terminal();

// Before the key `key` is handed to readline in a non-incremental search:
// frees the search's typing where the key gives the search up or runs it,
// as readline 8.2 would lose it (search_mends.cpp).
void Mend_before_search_key(int key);

// readline 8.2 loses what it keeps to undo the typing of a non-incremental
// search's text (Alt-P) when the search is given up, and a search's text
// has nothing to undo: it is dropped at each redisplay in a search, keys
// from a macro included, which the key reader never sees.
void Drop_search_typing();

// Runs readline's non-incremental `search` (Alt-P, Alt-N) with the typing
// of its text dropped at each redisplay; returns what `search` returns.
int Search_earlier_lines(rl_command_func_t *search, int count, int key);

// Frees what readline 8.2 leaves of a non-incremental search once it is
// over: the undo list of the line before it, and the search's context.
void Free_abandoned_search();

// Tells readline the window's size, or one it can draw in when the window
// is smaller (a picture of a line that wraps oddly beats a crash).
void Fit_screen();

// Sends what the keys read since the last wait made the terminal show,
// and lets in the stops held meanwhile: before any wait for a key.
void Let_the_keys_output_go();

// readline's look at whether a key has come, for as long as it would wait
// itself: the keys read ahead are keys that have come.
int Keys_waiting();

// Answers the pointer, or a Shift+arrow: the screen is told, with the line
// being edited, and the edit it answers with is made as one change that
// Ctrl-_ undoes, the line then drawn again. Nothing without a screen.
void Point_at(const Pointer &pointer);

// readline's getc: one key at a time. In UTF-8, readline drops a byte that
// starts no character or breaks one off. Where readline would type such
// bytes into the line, they go into it as they came, so that the line holds
// what a pipe would give the program; anywhere else (a search, say) they are
// keys like any other.
int Read_key(FILE *);

// readline takes the terminal from the quiet modes for a line, and gives it
// back to them when the line is done. It echoes what is typed only if the
// modes it found did; the terminal's own modes do, so it is told.
void Enter_line(int meta);

// The line is done: the quiet modes again.
void Leave_line();

// ---- history_walk.cpp ----

// Up and Down (count lines), Alt-< and Alt->: readline's history commands,
// done by the program's walk.
int Previous_line(int count, int);
int Next_line(int count, int);
int Oldest_line(int, int);
int Typed_line(int, int);

// Ctrl-O: runs the line, and the next line starts as the one after it.
int Run_and_show_next(int, int key);

// Alt-. (the last word of the line before, or the argument's) and
// Alt-Ctrl-Y (its second word, or the argument's), put in at the cursor.
int Yank_last_word(int count, int);
int Yank_nth_word(int count, int);

// Before every key outside a search: where a command of readline's own has
// moved its place in the history, the walk goes on from the line it shows,
// its place goes back past the newest line, and no line of the history
// keeps an undo list (the line shown keeps the one it is edited with).
void Take_over_the_walk();

// Forgets every edit of the walk, which starts again at the line typed.
void Forget_edits();

// readline's startup hook: every line starts as a new line with the
// history as it was, or after Ctrl-O as the line after the one run.
int Start_walk();

// Forgets the edits of the lines from `first` back on.
void Forget_edits_from(int first);

// ---- bindings.cpp ----

// The program's settings and keys, which the user's settings may change.
void Bind_before_user_settings();

// What no setting may change: the enforced settings, the paste markers read
// as nothing, the program's own commands wherever readline's are bound, and
// Ctrl-C.
void Bind_after_user_settings();

// The user's settings, on top of the program's and under the enforced ones.
void Read_user_settings();

// Ctrl-X Ctrl-R. The settings may size the history anew: the lines they
// drop take their edits with them, and a line shown that is gone becomes
// the line typed.
int Read_settings_again(int, int);

// ---- settings.cpp ----

// A command that does nothing, for keys that must do nothing.
int Do_nothing(int, int);

// Reads the user's settings file (and what it includes) on top of the
// keymaps as they are, then unbinds the macros that would type without end.
void Read_user_files();

// Shows `text` on a line of its own, unless *told says it has been shown.
void Tell_once(bool *told, const char *text);

// The keymap that the prefix `key` of `map` leads to.
Keymap Keymap_below(Keymap map, int key);

// readline reads the user's settings itself as it starts; it is made to
// read an empty file instead, and the program reads them as above.
void Initialize_readline();
