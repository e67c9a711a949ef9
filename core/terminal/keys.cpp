/*
** The key reader: readline's getc. It waits for a key with the signals let
** in, reads bytes, hands UTF-8 characters over whole, plays the terminal's
** signal keys, turns Ctrl-C into the keys that cancel the line, and mends
** what readline 8.2 leaves behind a search.
*/
#include "editor.h"
#include "window.h"

#include <cerrno>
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
    if (RL_ISSTATE(RL_STATE_ISEARCH | RL_STATE_NSEARCH) == 0) {
        rl_set_prompt(editor.session.prompt);
    }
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

// Writes `text` on a line of its own under the line being edited, which
// readline then draws again.
void Show_under_the_line(const char *text) {
    const Event_receiver *screen = editor.screen.hooks;
    if (screen != nullptr) {
        Tell(screen, EVENT_HINT, text);
        return;
    }
    rl_crlf();
    std::fputs(text, rl_outstream);
    rl_crlf();
    rl_on_new_line();
}

// ---- Reading keys ----

// What the byte reader returns for Ctrl-C: no byte, but a key of its own.
static constexpr int INTERRUPT = 0x100;

// Waits for the terminal to have a key, with the signals that the editor
// acts on let in only while it waits: one that comes at any other moment is
// seen before the wait. Returns what poll says of the terminal, or 0 when
// waiting failed (errno says why). In the background it waits in the read
// that follows.
static short Wait_for_a_key() {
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
// came meanwhile (a continue, a resize) is acted on at once.
static int Read_byte() {
    if (editor.session.input_over) {
        return EOF;
    }
    unsigned char key;
    for (;;) {
        const short events = Wait_for_a_key();
        if (noted.interrupted != 0) {
            return INTERRUPT;
        }
        if (events == 0) {
            editor.session.read_error = errno;
            editor.session.input_over = true;
            return EOF;
        }
        const ssize_t got = read(STDIN_FILENO, &key, 1);
        if (got == 1) {
            // A resize or continue that came with the key is seen before it.
            Act_on_signals();
            const int signalled = Signal_of_key(key);
            if (signalled == SIGINT) {
                return INTERRUPT;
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

// How many bytes the UTF-8 character that `lead` starts has, or 0 when it
// starts none.
static int Utf8_length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

// Whether `byte` may follow `held` bytes (lead first) of a UTF-8 character:
// no overlong form, no surrogate, nothing past U+10FFFF.
static bool Utf8_continues(const unsigned char *held, int count, unsigned char byte) {
    if (count == 1) {
        switch (held[0]) {
        case 0xe0:
            return byte >= 0xa0 && byte <= 0xbf;
        case 0xed:
            return byte >= 0x80 && byte <= 0x9f;
        case 0xf0:
            return byte >= 0x90 && byte <= 0xbf;
        case 0xf4:
            return byte >= 0x80 && byte <= 0x8f;
        default:
            break;
        }
    }
    return byte >= 0x80 && byte <= 0xbf;
}

static int Next_byte() {
    const int byte = editor.keys.pushed_back;
    editor.keys.pushed_back = -1;
    return byte >= 0 ? byte : Read_byte();
}

// Returns the first of `count` bytes, and hands readline the others next.
static int Hand_over(const unsigned char *bytes, int count) {
    std::memcpy(editor.keys.bytes, bytes, static_cast<std::size_t>(count));
    editor.keys.count = count;
    editor.keys.handed = 1;
    return bytes[0];
}

// Whether readline looks the key it reads up in the keymap in use: the first
// key of a command, or a key typed ahead that the command inserting a key
// inserts too if it inserts itself. Anywhere else (a search, an argument, the
// rest of a key sequence, a key a command waits for) a command reads it, and
// says so (RL_STATE_MOREINPUT), as the program's own commands do.
static bool Reading_a_command() {
    return RL_ISSTATE(RL_STATE_READCMD) != 0 ||
           (RL_ISSTATE(RL_STATE_DISPATCHING) != 0 && RL_ISSTATE(RL_STATE_MOREINPUT) == 0);
}

// A key that one of the program's commands reads, as readline's own read them.
int Read_more_key() {
    rl_readline_state |= static_cast<unsigned long>(RL_STATE_MOREINPUT);
    const int key = rl_read_key();
    rl_readline_state &= ~static_cast<unsigned long>(RL_STATE_MOREINPUT);
    return key;
}

// Whether readline, reading `byte` now, would type it into the line.
static bool Typed_into_the_line(unsigned char byte) {
    const Keymap map = rl_get_keymap();
    return Reading_a_command() && map[byte].type == ISFUNC && map[byte].function == rl_insert;
}

// readline 8.2 loses what it keeps to undo the typing of a non-incremental
// search's text (Alt-P) when the search ends: given up by Ctrl-G, by
// Backspace with nothing left to erase, or by the end of the input (a
// hang-up with SIGHUP ignored), and run by Enter with its text erased (it
// searches for the last text then). It is freed just before such a key;
// Enter frees it anyway where readline does not lose it.
static void Before_key(int key) {
    const bool gives_up = key == CTRL('G') || key == EOF || key == '\r' || key == '\n' ||
                          ((key == CTRL('H') || key == RUBOUT) && rl_point == 0);
    if (RL_ISSTATE(RL_STATE_NSEARCH) && gives_up) {
        rl_free_undo_list();
    }
}

// The undo list of the line typed before a non-incremental search. When the
// search finds a line, readline 8.2 frees the line it kept but not that list;
// so the list is held here from the search's first key, and freed at the
// first key after it. A search given up then leaves its line with nothing to
// undo, which is safe. The search's context, which readline 8.2 does not free
// when the search is given up, is freed at the next key read outside one.
// At the first key of an incremental search, gives its context's character
// bytes a value, where the context is the one readline 8.2 lays out.
static void Start_search(bool *searching) {
    const bool now = In_incremental_search();
    if (now && !*searching) {
        Clear_search_character_bytes();
    }
    *searching = now;
}

void Free_abandoned_search() {
    HIST_ENTRY *kept = Saved_history_line();
    if (RL_ISSTATE(RL_STATE_NSEARCH)) {
        if (kept != nullptr && kept->data != nullptr && kept->data != rl_undo_list &&
            editor.keys.undo_before_search == nullptr) {
            editor.keys.undo_before_search = static_cast<UNDO_LIST *>(kept->data);
            kept->data = nullptr;
        }
        return;
    }
    if (editor.keys.undo_before_search != nullptr) {
        Free_undo_list(editor.keys.undo_before_search);
        editor.keys.undo_before_search = nullptr;
    }
    Free_search_context();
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
    if (Reading_a_command()) {
        editor.ctrl_c.due = false;
        return CTRL('C');
    }
    if (editor.ctrl_c.give_ups >= GIVE_UPS) {
        return -1;
    }
    ++editor.ctrl_c.give_ups;
    editor.ctrl_c.elsewhere = true;
    const int key = GIVE_UP_KEY;
    Before_key(key);
    return key;
}

// readline's getc: one key at a time. In UTF-8, readline drops a byte that
// starts no character or breaks one off. Where readline would type such
// bytes into the line, they go into it as they came, so that the line holds
// what a pipe would give the program; anywhere else (a search, say) they are
// keys like any other.
int Read_key(FILE *) {
    Start_search(&editor.keys.in_a_search);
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
        const int key = Next_byte();
        // What the screen shows until a key goes now.
        const Event_receiver *screen = editor.screen.hooks;
        if (screen != nullptr && key != EOF) {
            Tell(screen, EVENT_KEY);
        }
        if (key == INTERRUPT) {
            const int cancel = Ctrl_c_key(true);
            if (cancel >= 0) {
                return cancel;
            }
            continue;
        }
        editor.ctrl_c.hinted = false;
        if (!editor.session.utf8_text || key == EOF || key < 0x80) {
            Before_key(key);
            return key;
        }
        unsigned char bytes[4] = {static_cast<unsigned char>(key)};
        int count = 1;
        const int length = Utf8_length(bytes[0]);
        while (count < length) {
            const int next = Next_byte();
            if (next == EOF || !Utf8_continues(bytes, count, static_cast<unsigned char>(next))) {
                editor.keys.pushed_back = next; // EOF reads as EOF again anyway
                break;
            }
            bytes[count++] = static_cast<unsigned char>(next);
        }
        if (count == length) {
            return Hand_over(bytes, count);
        }
        if (!Typed_into_the_line(bytes[0])) {
            // A search reads characters, and such bytes are none: dropped.
            if (RL_ISSTATE(RL_STATE_ISEARCH | RL_STATE_NSEARCH) != 0) {
                continue;
            }
            return Hand_over(bytes, count);
        }
        char text[5] = {};
        std::memcpy(text, bytes, static_cast<std::size_t>(count));
        rl_insert_text(text);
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
