/*
** The key reader: readline's getc. It waits for a key with the signals let
** in, reads bytes, hands UTF-8 characters over whole, plays the terminal's
** signal keys, turns Ctrl-C into the keys that cancel the line, and has
** search_mends.cpp mend what readline 8.2 leaves behind a search.
*/
#include "editor.h"
#include "looks.h"
#include "output.h"
#include "window.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <poll.h>
#include <unistd.h>

// Why the key reader waits and reads as it does: the rationale in editor.h.

// The narrowest and lowest screen readline is told of: it divides by its
// screen's size, and fails on a window of two columns and one row.
static constexpr int FEWEST_COLUMNS = 10;

static constexpr int FEWEST_ROWS = 2;

// ---- The screen readline draws on ----

// Tells readline the window's size, or one it can draw in when the window
// is smaller (a picture of a line that wraps oddly beats a crash).
void Fit_screen() {
    Window window = Window_size(STDIN_FILENO);
    if (window.columns == 0) {
        window = DEFAULT_WINDOW;
    }
    const int rows = window.rows < FEWEST_ROWS ? FEWEST_ROWS : window.rows;
    const int columns = window.columns < FEWEST_COLUMNS ? FEWEST_COLUMNS : window.columns;
    rl_set_screen_size(rows, columns);
}

// Fits readline's screen to the window, and the prompt to the screen: readline
// lays the prompt out (where its lines wrap) when it is set, and with the
// layout of another width its redisplay of a line holding a tab computes a
// copy of negative size. A search shows a prompt of its own, left as it is.
static void Fit_prompt_and_screen() {
    Fit_screen();
    if (!Readline_in_a_search()) {
        rl_set_prompt(editor.session.prompt);
    }
}

// Acts on a continue or a resize, as Act_on_signals below says.
static void Redraw_after_signals(const Event_receiver *screen) {
    if (noted.continued != 0) {
        noted.continued = 0;
        noted.window_changed = 0;
        Take_terminal();
        Fit_prompt_and_screen();
        if (screen != nullptr) {
            // The screen is entered again and painted whole, the line on it.
            noted.stop_seen = 0;
            Tell(screen, EVENT_CONTINUED);
            rl_on_new_line();
            rl_forced_update_display();
            return;
        }
        if (noted.stop_seen == 0) {
            rl_crlf();
        }
        noted.stop_seen = 0;
        rl_forced_update_display();
        return;
    }
    noted.window_changed = 0;
    if (screen != nullptr) {
        Fit_prompt_and_screen();
        Tell(screen, EVENT_RESIZED);
        rl_on_new_line();
        rl_forced_update_display();
        return;
    }
    rl_clear_visible_line();
    Fit_prompt_and_screen();
    rl_forced_update_display();
}

// Acts on the signals noted since the last key, while a line is edited: a
// continue takes the terminal again and draws the line anew where the shell
// left the cursor, a resize redraws it for the new width. A program in the
// background does neither until it is in front again.
static void Act_on_signals() {
    if ((noted.continued == 0 && noted.window_changed == 0) || !In_foreground()) {
        return;
    }
    const Event_receiver *screen = editor.screen.hooks;
    // The paint and the line drawn after it leave together.
    Hold_stops();
    Redraw_after_signals(screen);
    Let_stops_in();
}

// Writes `text` on a line of its own under the line being edited, which
// readline then draws again.
void Show_under_the_line(const char *text, bool dim) {
    dim = dim && editor.session.dim_hints;
    const Event_receiver *screen = editor.screen.hooks;
    if (screen != nullptr) {
        Tell(screen, EVENT_HINT, text, std::strlen(text), dim ? 1 : 0);
        return;
    }
    rl_crlf();
    std::fputs(dim ? LOOKS[LOOK_DIM].alone : "", rl_outstream);
    std::fputs(text, rl_outstream);
    std::fputs(dim ? LOOK_RESET : "", rl_outstream);
    rl_crlf();
    rl_on_new_line();
}

// ---- Reading keys ----

void Hold_until_the_next_key() {
    if (!editor.key_holds_stops) {
        editor.key_holds_stops = true;
        Hold_stops();
    }
}

void Let_the_keys_output_go() {
    if (editor.key_holds_stops) {
        editor.key_holds_stops = false;
        Let_stops_in(); // sends what is held
    } else {
        Send_to_the_terminal();
    }
}

// Waits for the terminal to have a key, with the signals that the editor
// acts on let in only while it waits: one that comes at any other moment is
// seen before the wait. Returns what poll says of the terminal, or 0 when
// waiting failed (errno says why). In the background it waits in the read
// that follows.
static short Wait_for_a_key() {
    // Where no key has come, what the keys read made the terminal show
    // leaves now, and the stops held since are let in.
    pollfd ahead{STDIN_FILENO, POLLIN, 0};
    editor.keys.waited = poll(&ahead, 1, 0) == 0;
    // A read from the background, which stops the program, must find the
    // stops let in, or it fails.
    if (editor.keys.waited || !In_foreground()) {
        Let_the_keys_output_go();
    }
    if (Output_error() != 0) {
        return POLLERR; // the key reader ends the input (Read_byte)
    }
    sigset_t taken = Taken_set();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &taken, &before);
    short events = 0;
    for (;;) {
        Act_on_signals();
        if (noted.interrupted != 0) {
            events = POLLIN; // the key reader sees the interrupt first
            break;
        }
        if (!In_foreground()) {
            // A read from the background stops the program until the shell
            // brings it to the front (or fails, where no shell can).
            events = POLLIN;
            break;
        }
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        if (ppoll(&terminal, 1, nullptr, &before) >= 0) {
            events = terminal.revents;
            break;
        }
        if (errno != EINTR) {
            break;
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return events;
}

// The signal that `key` raises, as the terminal's settings have it (Ctrl-C,
// Ctrl-Z, Ctrl-\\), or 0. While a line is edited the terminal sends no
// signal of its own (ISIG is off), so that each Ctrl-C is a key in its place
// among the others: two in one write are two, and none is lost to a prefix
// key that readline is reading the rest of.
static int Signal_of_key(unsigned char key) {
    if (noted.editing_now == 0) {
        return 0;
    }
    const struct {
        int slot;
        int signal;
    } KEYS_OF_SIGNALS[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
    for (const auto &key_of : KEYS_OF_SIGNALS) {
        const cc_t given = editor.modes.found.c_cc[key_of.slot];
        if (given != _POSIX_VDISABLE && given == key) {
            return key_of.signal;
        }
    }
    return 0;
}

// Reads one byte of the terminal, or returns EOF once it has ended or
// failed, with its errno kept for the console. A line is edited with the
// terminal's reads returning at once (VMIN 0): a key that another process
// took while the program was stopped then leaves no read waiting, and what
// came meanwhile (a continue, a resize) is acted on at once. Once standard
// output has failed, the input ends too: nothing typed could be seen, and the
// console tells the failure.
static int Read_byte() {
    if (editor.session.input_over) {
        return EOF;
    }
    unsigned char key;
    for (;;) {
        const short events = Wait_for_a_key();
        if (Output_error() != 0) {
            editor.session.input_over = true;
            return EOF;
        }
        if (noted.interrupted != 0) {
            return INPUT_INTERRUPT;
        }
        if (events == 0) {
            editor.session.read_error = errno;
            editor.session.input_over = true;
            return EOF;
        }
        const ssize_t got = read(STDIN_FILENO, &key, 1);
        if (got == 1) {
            Hold_until_the_next_key();
            // A resize or continue that came with the key is seen before it.
            Act_on_signals();
            const int signalled = Signal_of_key(key);
            if (signalled == SIGINT) {
                return INPUT_INTERRUPT;
            }
            if (signalled != 0) {
                // As the terminal would: to the whole process group.
                kill(0, signalled);
                continue;
            }
            return key;
        }
        if ((got < 0 && (errno == EINTR || errno == EAGAIN)) ||
            (got == 0 && (events & (POLLHUP | POLLERR)) == 0)) {
            continue;
        }
        // The terminal has hung up: it says so, or has no key for a read that
        // it woke. Ctrl-D is a key of its own.
        editor.session.read_error = got < 0 ? errno : EIO;
        End_if_hung_up();
        editor.session.input_over = true;
        return EOF;
    }
}

// ---- The inputs pending ----
// What the terminal sent that no key has taken yet: the inputs of a key the
// decoder has not told yet, and those after a key that it read to tell
// where that key ends, which begin the next. Each keeps whether it had to be
// waited for (nothing had come ahead of it).

// Puts `input` after the inputs pending. No key takes more than
// KEY_MOST_INPUTS, and the decoder asks for no more once it has them.
static void Add_pending(int input) {
    auto &keys = editor.keys;
    if (keys.pending_count < KEY_MOST_INPUTS) {
        keys.pending[keys.pending_count] = input;
        keys.pending_waited[keys.pending_count] = keys.waited;
        ++keys.pending_count;
    }
}

// Drops the first `count` inputs pending, which a key took.
static void Take_pending(int count) {
    auto &keys = editor.keys;
    const int left = keys.pending_count - count;
    const auto moved = static_cast<std::size_t>(left);
    std::memmove(keys.pending, keys.pending + count, sizeof keys.pending[0] * moved);
    std::memmove(keys.pending_waited, keys.pending_waited + count,
                 sizeof keys.pending_waited[0] * moved);
    keys.pending_count = left;
}

static bool Bytes_ahead() {
    return editor.keys.pending_count > 0;
}

// Reads the next input, where one comes within `ms` milliseconds; false for
// none.
static bool Read_within(int ms, int *input) {
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&terminal, 1, ms);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return false;
    }
    *input = Read_byte();
    return true;
}

// The next key, from the inputs pending and those read as the decoder asks
// for them, waiting as long as it says; the key's inputs are still pending.
static Key_decoded Next_key() {
    bool timed_out = false;
    for (;;) {
        const Key_decoded key =
            Decode_key(editor.keys.pending, editor.keys.pending_count, editor.session.utf8_text,
                       timed_out, editor.keys.report_tail);
        if (key.kind != KEY_MORE) {
            // A report cut off by time or length may have its tail next.
            editor.keys.report_tail = key.kind == KEY_REPORT_BROKEN && key.cut;
            return key;
        }
        int input = INPUT_END;
        if (key.wait_ms < 0) {
            Add_pending(Read_byte());
        } else if (Read_within(key.wait_ms, &input)) {
            Add_pending(input);
        } else {
            timed_out = true;
        }
    }
}

// readline asks whether keys wait to take them into the command at hand: the
// inserting of a key takes the keys typed after it, a prefix key the rest of
// its sequence. What begins with an Esc is no key typed ahead there: a
// pointer's report taken so would be lost, and readline would wait for a key
// with the line undrawn. So an Esc waits for the next read of its own.
int Keys_waiting() {
    if (editor.keys.handed < editor.keys.count) {
        return 1;
    }
    if (!Bytes_ahead()) {
        // As readline would look itself: for as long as it is waiting to, what
        // the keys before made the terminal show sent first.
        const int microseconds = rl_set_keyboard_input_timeout(-1);
        if (microseconds > 0) {
            Let_the_keys_output_go();
        }
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        if (poll(&terminal, 1, microseconds > 0 ? (microseconds + 999) / 1000 : 0) <= 0) {
            return 0;
        }
        // What came, to tell what it begins with.
        Add_pending(Read_byte());
    }
    return editor.keys.pending[0] == ESCAPE_BYTE ? 0 : 1;
}

// Whether the line waits for its next command, so that pointing may write
// it: not in a search, an argument, a prefix key's sequence, a key a
// command reads, nor while a macro is recorded.
static bool Pointing_welcome() {
    return editor.screen.hooks != nullptr && Readline_waits_for_a_command();
}

void Point_at(const Pointer &pointer) {
    const Pointer_answerer *answerer = editor.screen.pointer_answerer;
    if (editor.screen.hooks == nullptr || answerer == nullptr || answerer->answer == nullptr ||
        rl_line_buffer == nullptr) {
        return;
    }
    Line_edit edit{};
    answerer->answer(answerer->context, pointer, rl_line_buffer, static_cast<std::size_t>(rl_end),
                     static_cast<std::size_t>(rl_point), &edit);
    if (edit.given && edit.again && editor.keys.pointer_edited && rl_undo_list != nullptr) {
        // The gesture's edit before this one goes, so that undo takes the
        // whole gesture back at once.
        rl_do_undo();
        edit.start = 0;
        edit.end = static_cast<std::size_t>(rl_end);
    }
    const auto end = static_cast<std::size_t>(rl_end);
    if (!edit.given || edit.start > edit.end || edit.end > end) {
        return;
    }
    const bool same = edit.end - edit.start == edit.size &&
                      std::memcmp(rl_line_buffer + edit.start, edit.text, edit.size) == 0;
    if (!same) {
        // One change to undo.
        rl_begin_undo_group();
        rl_delete_text(static_cast<int>(edit.start), static_cast<int>(edit.end));
        rl_point = static_cast<int>(edit.start);
        rl_insert_text(edit.text);
        rl_end_undo_group();
        editor.keys.pointer_edited = true;
    }
    rl_point =
        edit.cursor < static_cast<std::size_t>(rl_end) ? static_cast<int>(edit.cursor) : rl_end;
    (*rl_redisplay_function)();
}

// Returns the first of `count` bytes, and hands readline the others next.
static int Hand_over(const unsigned char *bytes, int count) {
    std::memcpy(editor.keys.bytes, bytes, static_cast<std::size_t>(count));
    editor.keys.count = count;
    editor.keys.handed = 1;
    return bytes[0];
}

// A key that one of the program's commands reads, as readline's own read them.
int Read_more_key() {
    return Readline_read_more_key();
}

// Whether readline, reading `byte` now, would type it into the line.
static bool Typed_into_the_line(unsigned char byte) {
    const Keymap map = rl_get_keymap();
    return Readline_reads_a_command_key() && map[byte].type == ISFUNC &&
           map[byte].function == rl_insert;
}

// ---- Ctrl-C ----
// Ctrl-C is read as a key (see Signal_of_key). Read as a command's first key
// it is the key of Cancel_line, in every keymap. Read by a command (a search,
// a prefix key's sequence, an argument, a key to insert
// quoted), it is first the key that gives that command up, and the line is
// cancelled at the next command key: whatever the give-up key did to the
// line is thrown away with it.

// How many give-up keys a command may take before the keys typed reach it
// again; each ends every command that readline reads keys for.
static constexpr int GIVE_UPS = 8;

// The key that gives up what readline reads a key for: Ctrl-G, which leaves
// a search, a prefix key or an argument.
static constexpr int GIVE_UP_KEY = CTRL('G');

// The key a Ctrl-C, come now or before, hands readline, or -1 for none.
static int Ctrl_c_key(bool come_now) {
    if (come_now) {
        noted.interrupted = 0;
        if (!editor.ctrl_c.due) {
            editor.ctrl_c.give_ups = 0;
        }
        editor.ctrl_c.due = true;
    }
    if (!editor.ctrl_c.due) {
        return -1;
    }
    if (Readline_reads_a_command_key()) {
        editor.ctrl_c.due = false;
        return CTRL('C');
    }
    if (editor.ctrl_c.give_ups >= GIVE_UPS) {
        return -1;
    }
    ++editor.ctrl_c.give_ups;
    editor.ctrl_c.elsewhere = true;
    const int key = GIVE_UP_KEY;
    Mend_before_search_key(key);
    return key;
}

// Bytes that begin no UTF-8 character, or one broken off, at `bytes`: where
// readline would type them into the line, they go in as they came, so that
// the line holds what a pipe would give the program; in a search, which
// reads characters, they are dropped; anywhere else they are keys like any
// other. Returns the key to hand readline, or -1 where it has none.
static int Broken_character(const unsigned char *bytes, int count) {
    if (Typed_into_the_line(bytes[0])) {
        char text[5] = {};
        std::memcpy(text, bytes, static_cast<std::size_t>(count));
        rl_insert_text(text);
        return -1;
    }
    return Readline_in_a_search() ? -1 : Hand_over(bytes, count);
}

// A pointer's report, whole or broken, which points at the world only where
// it came by itself (`alone`: waited for, or right after another report).
static void Take_report(const Key_decoded &key, bool alone) {
    // A report after this one is alone only where this one was: reports
    // typed ahead together are read as nothing, each of them.
    editor.keys.after_report = alone;
    if (key.kind == KEY_REPORT && alone && Pointing_welcome()) {
        Point_at(key.pointer);
    }
}

// What readline gets for the key decoded, whose first input is `first` and
// whose bytes are `bytes`; -1 where it gets none and the next key is read.
static int Key_for_readline(const Key_decoded &key, int first, const unsigned char *bytes) {
    switch (key.kind) {
    case KEY_INTERRUPT:
        return Ctrl_c_key(true);
    case KEY_END:
        Mend_before_search_key(EOF);
        return EOF;
    case KEY_BYTE:
        // A search reads characters, and a NUL is none: readline 8.2 takes
        // it in a search's text for the start of a character still to come,
        // and reads the next 15 keys into it (Alt-P), or hides what follows
        // behind it (Ctrl-R).
        if (first == 0 && Readline_in_a_search()) {
            return -1;
        }
        Mend_before_search_key(first);
        return first;
    case KEY_CHARACTER:
        return Hand_over(bytes, key.used);
    case KEY_CHARACTER_CUT:
        return Broken_character(bytes, key.used);
    case KEY_MORE:
    case KEY_REPORT:
    case KEY_REPORT_BROKEN:
        break;
    }
    return -1;
}

// readline's getc: one key at a time, as the decoder reads them. In UTF-8,
// readline drops a byte that starts no character or breaks one off, so a
// character goes to readline whole, and broken ones as Broken_character says.
int Read_key(FILE *) {
    Free_abandoned_search();
    Take_over_the_walk();
    if (editor.keys.handed < editor.keys.count) {
        return editor.keys.bytes[editor.keys.handed++];
    }
    for (;;) {
        const int due = Ctrl_c_key(false);
        if (due >= 0) {
            return due;
        }
        const Key_decoded key = Next_key();
        const bool waited = editor.keys.pending_waited[0];
        const int first = editor.keys.pending[0];
        unsigned char bytes[4] = {};
        for (int at = 0; at < key.used && at < 4; ++at) {
            bytes[at] = static_cast<unsigned char>(editor.keys.pending[at]);
        }
        Take_pending(key.used);
        if (key.kind == KEY_REPORT || key.kind == KEY_REPORT_BROKEN) {
            Take_report(key, waited || editor.keys.after_report);
            continue;
        }
        editor.keys.after_report = false;
        editor.keys.pointer_edited = false;
        // What the screen shows until a key goes now.
        const Event_receiver *screen = editor.screen.hooks;
        if (screen != nullptr && key.kind != KEY_END) {
            Tell(screen, EVENT_KEY);
        }
        if (key.kind != KEY_INTERRUPT) {
            editor.ctrl_c.hinted = false;
        }
        const int handed = Key_for_readline(key, first, bytes);
        if (handed != -1 || key.kind == KEY_END) {
            return handed;
        }
    }
}

// readline takes the terminal from the quiet modes for a line, and gives it
// back to them when the line is done. It echoes what is typed only if the
// modes it found did; the terminal's own modes do, so it is told.
void Enter_line(int meta) {
    rl_prep_terminal(meta);
    rl_tty_set_echoing(1);
    tcgetattr(STDIN_FILENO, &editor.modes.editing);
    editor.modes.editing.c_cc[VMIN] = 0;
    editor.modes.editing.c_cc[VTIME] = 0;
    // The key reader plays the signal keys itself (Signal_of_key).
    editor.modes.editing.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    tcsetattr(STDIN_FILENO, TCSANOW, &editor.modes.editing);
    noted.editing_now = 1;
    // readline draws the prompt afresh now.
    noted.continued = 0;
    noted.stop_seen = 0;
}

void Leave_line() {
    noted.editing_now = 0;
    rl_deprep_terminal();
}
