/*
** Line editing with GNU readline: the program's keys over the user's own
** settings, read safely, and the terminal's modes held through signals.
*/
#include "line_editor.h"

#include "allocation.h"
#include "white_space.h"

#include <cerrno>
#include <cstdlib>

#ifdef RECTWORLD_HAVE_READLINE

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "terminal/editor.h"

#include <termcap.h>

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

// The narrowest and lowest screen readline is told of: it divides by its
// screen's size, and fails on a window of two columns and one row.
static constexpr int FEWEST_COLUMNS = 10;
static constexpr int FEWEST_ROWS = 2;

// How many keys a macro may type, itself and the macros it types, before
// it is a loop.
static constexpr int MACRO_KEYS = 4096;

Editor editor;
Noted noted;

// Whether the program is in the terminal's foreground, as far as it can
// tell: a terminal that is not its controlling one has no background.
static bool In_foreground() {
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == getpgrp();
}

// Writes `text` whole to the terminal, safely from a signal handler.
static void Put_raw(const char *text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t put = write(STDOUT_FILENO, text, left);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        text += put;
        left -= static_cast<std::size_t>(put);
    }
}

// The terminal as it was found: its modes, no attribute left on from a
// picture cut short, and the cursor at the start of a line.
static void Give_terminal_back() {
    Put_raw("\033[0m\r\n");
    tcsetattr(STDIN_FILENO, TCSANOW, &editor.modes.found);
}

// The modes the program holds the terminal in now.
static void Take_terminal() {
    tcsetattr(STDIN_FILENO, TCSANOW,
              noted.editing_now != 0 ? &editor.modes.editing : &editor.modes.quiet);
}

// ---- Signals ----
// A signal that ends the program gives the terminal back first and then
// reaches the program alone, with its default action. A stop gives the
// terminal back, if the program has it, and stops; a continue takes it again
// only in the foreground, for a program in the background must not touch the
// modes of the shell in front of it. Every handler restarts what it
// interrupts, so a write to the terminal is never cut short by a resize.

static void On_ending_signal(int signal_number);
static void On_interrupt(int signal_number);
static void On_stopping_signal(int signal_number);
static void On_continue(int signal_number);
static void On_window_change(int signal_number);

// Every signal the editor takes, with its handler.
static const struct {
    int number;
    void (*handler)(int);
} TAKEN_SIGNALS[] = {
    {SIGINT, On_interrupt},        {SIGTERM, On_ending_signal},   {SIGHUP, On_ending_signal},
    {SIGQUIT, On_ending_signal},   {SIGTSTP, On_stopping_signal}, {SIGTTIN, On_stopping_signal},
    {SIGTTOU, On_stopping_signal}, {SIGCONT, On_continue},        {SIGWINCH, On_window_change},
};
// Every other signal whose default ends the program, which gives the
// terminal back first: those a person or another program sends, and the
// faults (after which a sanitizer's handler, found at the opening, reports
// as before). SIGKILL and SIGSTOP cannot be taken.
static const int OTHER_ENDING_SIGNALS[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,
    SIGPWR,  SIGSYS,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGSTKFLT,
};

// The taken signals, which no handler of theirs is interrupted by.
static sigset_t Taken_set() {
    sigset_t taken;
    sigemptyset(&taken);
    for (const auto &signal : TAKEN_SIGNALS) {
        sigaddset(&taken, signal.number);
    }
    return taken;
}

// Gives `signal_number` the action `handler` (or SIG_DFL), which restarts
// what it interrupts.
static void Set_action(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    action.sa_mask = Taken_set();
    sigaction(signal_number, &action, nullptr);
}

// The signal then reaches the action it had before the opening.
static void On_ending_signal(int signal_number) {
    Give_terminal_back();
    sigaction(signal_number, &editor.actions_before[signal_number], nullptr);
    // Blocked until this handler returns, and then it ends the program.
    raise(signal_number);
}

// Ctrl-C cancels the line being typed, or ends the program when it is typed
// twice at an empty prompt; the key reader acts on it (Cancel_line).
static void On_interrupt(int) {
    noted.interrupted = 1;
}

// Ends the program as an interrupt at its default does, the terminal given
// back first.
static void End_by_interrupt() {
    Give_terminal_back();
    Set_action(SIGINT, SIG_DFL);
    raise(SIGINT);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

// Takes the terminal again after a stop, where the program is in front.
static void Resume() {
    if (In_foreground()) {
        Take_terminal();
    }
    noted.continued = 1;
}

static void On_stopping_signal(int signal_number) {
    const int saved_errno = errno;
    if (In_foreground()) {
        Give_terminal_back();
    }
    Set_action(signal_number, SIG_DFL);
    raise(signal_number);
    // The program stops here and goes on from here when it is continued; in
    // a process group with no shell to continue it, the stop is dropped and
    // it goes on at once. The continue is let in here too, so that it is
    // acted on once, with the stop.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, signal_number);
    sigaddset(&stopping, SIGCONT);
    sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
    Set_action(signal_number, On_stopping_signal);
    noted.stop_seen = 1;
    Resume();
    errno = saved_errno;
}

// Also after a stop that no handler saw (SIGSTOP).
static void On_continue(int) {
    const int saved_errno = errno;
    Resume();
    errno = saved_errno;
}

static void On_window_change(int) {
    noted.window_changed = 1;
}

// Gives `signal_number` the action `handler`, keeping the action it had; a
// signal that was ignored stays ignored, as under nohup.
static void Take_signal(int signal_number, void (*handler)(int)) {
    sigaction(signal_number, nullptr, &editor.actions_before[signal_number]);
    if (editor.actions_before[signal_number].sa_handler != SIG_IGN) {
        Set_action(signal_number, handler);
    }
}

// Calls `act` with the number of every signal the editor takes.
template <typename Act> static void For_every_signal(Act act) {
    for (const auto &signal : TAKEN_SIGNALS) {
        act(signal.number, signal.handler);
    }
    for (const int number : OTHER_ENDING_SIGNALS) {
        act(number, On_ending_signal);
    }
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
        act(number, On_ending_signal);
    }
}

static void Take_signals() {
    For_every_signal(Take_signal);
}

static void Give_signals_back() {
    For_every_signal([](int number, void (*)(int)) {
        sigaction(number, &editor.actions_before[number], nullptr);
    });
}

// ---- The screen readline draws on ----

// Tells readline the window's size, or one it can draw in when the window
// is smaller (a picture of a line that wraps oddly beats a crash).
static void Fit_screen() {
    winsize window{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0) {
        window.ws_col = 80;
        window.ws_row = 24;
    }
    const int rows = window.ws_row < FEWEST_ROWS ? FEWEST_ROWS : window.ws_row;
    const int columns = window.ws_col < FEWEST_COLUMNS ? FEWEST_COLUMNS : window.ws_col;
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
    if (noted.continued != 0) {
        noted.continued = 0;
        noted.window_changed = 0;
        Take_terminal();
        Fit_prompt_and_screen();
        if (noted.stop_seen == 0) {
            rl_crlf();
        }
        noted.stop_seen = 0;
        rl_forced_update_display();
        return;
    }
    noted.window_changed = 0;
    rl_clear_visible_line();
    Fit_prompt_and_screen();
    rl_forced_update_display();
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

// A terminal that has hung up ends the program as its SIGHUP does, whichever
// of the two the program sees first; where SIGHUP is ignored (nohup), the
// failed read is told as any other.
static void End_if_hung_up() {
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, 0) > 0 && (terminal.revents & POLLHUP) != 0 &&
        editor.actions_before[SIGHUP].sa_handler != SIG_IGN) {
        On_ending_signal(SIGHUP);
    }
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
static int Read_more_key() {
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

// ---- Walking the history ----
// readline 8.2 loses track of the undo lists it keeps in the lines of its
// history once a line brought back from it is edited: double frees and
// leaks. So the program walks the history itself. readline's own place in
// the history stays past the newest line, where it keeps no undo list, and
// a line brought back is put in as new text with nothing to undo. When one
// of readline's own commands moves that place (a search, say), the program
// takes the walk over before the next key.

static const char *Text_of(int back) {
    if (back < editor.walk.room && editor.walk.edited[back] != nullptr) {
        return editor.walk.edited[back];
    }
    // A line that settings read again have dropped from the history is empty.
    const HIST_ENTRY *line = back > 0 && back <= history_length
                                 ? history_get(history_base + history_length - back)
                                 : nullptr;
    return line != nullptr ? line->line : "";
}

// Makes room for the edits of the line `back` lines back; false when the
// memory cannot be had.
static bool Room_for(int back) {
    if (back < editor.walk.room) {
        return true;
    }
    const int room = back < 64 ? 64 : 2 * back;
    auto *grown = static_cast<char **>(Reallocate(
        editor.walk.edited, static_cast<std::size_t>(room) * sizeof *editor.walk.edited));
    if (grown == nullptr) {
        return false;
    }
    for (int i = editor.walk.room; i < room; ++i) {
        grown[i] = nullptr;
    }
    editor.walk.edited = grown;
    editor.walk.room = room;
    return true;
}

// Keeps `text` as what the line `back` lines back now holds; false when
// the memory cannot be had.
static bool Keep(int back, const char *text) {
    if (std::strcmp(text, Text_of(back)) == 0) {
        return true;
    }
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(Allocate(size));
    if (copy == nullptr || !Room_for(back)) {
        Release(copy);
        return false;
    }
    std::memcpy(copy, text, size);
    Release(editor.walk.edited[back]);
    editor.walk.edited[back] = copy;
    return true;
}

// Forgets the edits of the lines from `first` back on.
static void Forget_edits_from(int first) {
    for (int back = first; back < editor.walk.room; ++back) {
        Release(editor.walk.edited[back]);
        editor.walk.edited[back] = nullptr;
    }
}

static void Forget_edits() {
    Forget_edits_from(0);
    editor.walk.back = 0;
}

// Shows the line `back` lines back, clamped to the history, keeping the
// edits of the line it leaves. Does nothing when the memory cannot be had.
static void Show_line(int back) {
    back = back < 0 ? 0 : back > history_length ? history_length : back;
    if (back == editor.walk.back || !Keep(editor.walk.back, rl_line_buffer)) {
        return;
    }
    rl_replace_line(Text_of(back), 1);
    // Where readline's own history commands leave the cursor.
    const bool vi_command = rl_get_keymap() == vi_movement_keymap;
    rl_point = vi_command ? 0 : rl_end;
    rl_mark = 0;
    editor.walk.back = back;
}

static int Previous_line(int count, int) {
    Show_line(editor.walk.back + count);
    return 0;
}

static int Next_line(int count, int) {
    Show_line(editor.walk.back - count);
    return 0;
}

static int Oldest_line(int, int) {
    Show_line(history_length);
    return 0;
}

static int Typed_line(int, int) {
    Show_line(0);
    return 0;
}

// Alt-. and Alt-_ (yank-last-arg), Alt-Ctrl-Y (yank-nth-arg): a word of an
// earlier line put in at the cursor. readline 8.2's own read past the end of
// a history line while splitting it into words, so the program splits them
// itself, at blanks, as its commands are split. Alt-. again right after
// takes the word from the line before instead.
// The word `index` of `line` (0 the first; below 0 counted from the end),
// as its start in *start and its size; a size of -1 where there is none.
static int Word_of(const char *line, int index, const char **start) {
    const char *words[128];
    int sizes[128];
    int count = 0;
    for (const char *c = line; *c != '\0' && count < 128;) {
        while (Is_space(static_cast<unsigned char>(*c))) {
            ++c;
        }
        if (*c == '\0') {
            break;
        }
        words[count] = c;
        while (*c != '\0' && !Is_space(static_cast<unsigned char>(*c))) {
            ++c;
        }
        sizes[count] = static_cast<int>(c - words[count]);
        ++count;
    }
    const int at = index < 0 ? count + index : index;
    if (at < 0 || at >= count) {
        return -1;
    }
    *start = words[at];
    return sizes[at];
}

// Puts word `index` of the line `back` lines back in at the cursor, in place
// of the word the last yank put in when `again`.
static int Yank_word(int back, int index, bool again) {
    const HIST_ENTRY *line = back >= 1 && back <= history_length
                                 ? history_get(history_base + history_length - back)
                                 : nullptr;
    const char *word = nullptr;
    const int size = line != nullptr ? Word_of(line->line, index, &word) : -1;
    if (size < 0) {
        rl_ding();
        return 1;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%.*s", size, word);
    rl_begin_undo_group();
    if (again && editor.yank.start <= editor.yank.end && editor.yank.end <= rl_end) {
        rl_delete_text(editor.yank.start, editor.yank.end);
        rl_point = editor.yank.start;
    }
    editor.yank.start = rl_point;
    rl_insert_text(text);
    editor.yank.end = rl_point;
    rl_end_undo_group();
    editor.yank.back = back;
    return 0;
}

static int Yank_last_word(int count, int) {
    const bool again = rl_last_func == Yank_last_word;
    return Yank_word(again ? editor.yank.back + 1 : 1, rl_explicit_arg != 0 ? count : -1, again);
}

static int Yank_nth_word(int count, int) {
    return Yank_word(1, rl_explicit_arg != 0 ? count : 1, false);
}

// Ctrl-O: runs the line, and the next line starts as the one after it.
static int Run_and_show_next(int, int key) {
    editor.walk.next =
        editor.walk.back > 0 ? history_base + history_length - editor.walk.back + 1 : 0;
    return rl_newline(1, key);
}

// readline's startup hook: every line starts as a new line with the
// history as it was, or after Ctrl-O as the line after the one run.
static int Start_walk() {
    Forget_edits();
    const long next = editor.walk.next;
    editor.walk.next = 0;
    if (next != 0) {
        Show_line(static_cast<int>(history_base + history_length - next));
    }
    return 0;
}

// Before every key outside a search: where a command of readline's own has
// moved its place in the history, the walk goes on from the line it shows,
// its place goes back past the newest line, and no line of the history
// keeps an undo list (the line shown keeps the one it is edited with).
static void Take_over_the_walk() {
    if (RL_ISSTATE(RL_STATE_ISEARCH | RL_STATE_NSEARCH)) {
        return;
    }
    HIST_ENTRY *kept = _rl_saved_line_for_history;
    const int place = where_history();
    if (place < history_length) {
        HIST_ENTRY **lines = history_list();
        for (int i = 0; i < history_length; ++i) {
            auto *list = static_cast<UNDO_LIST *>(lines[i]->data);
            if (list != nullptr && list != rl_undo_list) {
                _rl_free_undo_list(list);
            }
            lines[i]->data = nullptr;
        }
        // The line the command left is kept as it was when it began.
        if (kept != nullptr) {
            Keep(editor.walk.back, kept->line);
        }
        editor.walk.back = history_length - place;
        history_set_pos(history_length);
    }
    if (kept != nullptr) {
        if (kept->data == rl_undo_list) {
            kept->data = nullptr;
        }
        _rl_free_saved_history_line();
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
    const bool now = RL_ISSTATE(RL_STATE_ISEARCH) != 0 && _rl_iscxt != nullptr;
    if (now && !*searching) {
        auto *context = static_cast<unsigned char *>(_rl_iscxt);
        Keymap original;
        std::memcpy(&original, context + SEARCH_ORIGINAL_KEYMAP_AT, sizeof original);
        if (original == rl_get_keymap()) {
            std::memset(context + SEARCH_CHARACTER_BYTES_AT, 0, SEARCH_CHARACTER_BYTES_SIZE);
        }
    }
    *searching = now;
}

static void Free_abandoned_search() {
    const HIST_ENTRY *kept = _rl_saved_line_for_history;
    if (RL_ISSTATE(RL_STATE_NSEARCH)) {
        if (kept != nullptr && kept->data != nullptr && kept->data != rl_undo_list &&
            editor.keys.undo_before_search == nullptr) {
            editor.keys.undo_before_search = static_cast<UNDO_LIST *>(kept->data);
            _rl_saved_line_for_history->data = nullptr;
        }
        return;
    }
    if (editor.keys.undo_before_search != nullptr) {
        _rl_free_undo_list(editor.keys.undo_before_search);
        editor.keys.undo_before_search = nullptr;
    }
    if (_rl_nscxt != nullptr) {
        _rl_scxt_dispose(_rl_nscxt, 0);
        _rl_nscxt = nullptr;
    }
}

// ---- Ctrl-C ----
// Ctrl-C is read as a key (see Signal_of_key). Read as a command's first key
// it is the key of Cancel_line, in every keymap. Read by a command (a search,
// a prefix key's sequence, an argument, a vi operator, a key to insert
// quoted), it is first the key that gives that command up, and the line is
// cancelled at the next command key: whatever the give-up key did to the
// line is thrown away with it.

// How many give-up keys a command may take before the keys typed reach it
// again; each ends every command that readline reads keys for.
static constexpr int GIVE_UPS = 8;

// The key that gives up what readline reads a key for: Ctrl-G, which leaves
// a search, a prefix key or an argument; in vi's keys, where Ctrl-G types
// itself or replaces a character (r), Esc.
static int Give_up_key() {
    const bool searching = RL_ISSTATE(RL_STATE_ISEARCH | RL_STATE_NSEARCH | RL_STATE_SEARCH) != 0;
    return !searching && rl_editing_mode == VI_MODE ? ESC : CTRL('G');
}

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
    const int key = Give_up_key();
    Before_key(key);
    return key;
}

static void Show_under_the_line(const char *text);

// A line typed is shown cancelled and a fresh prompt follows, the world as
// it was; at an empty prompt the first Ctrl-C says how to leave, and the one
// right after it ends the program.
static int Cancel_line(int, int key) {
    const bool elsewhere = editor.ctrl_c.elsewhere;
    editor.ctrl_c.elsewhere = false;
    if (rl_end > 0 || elsewhere) {
        rl_point = rl_end;
        rl_insert_text("^C");
        rl_redisplay();
        editor.ctrl_c.cancelled = true;
        return rl_newline(1, key);
    }
    if (editor.ctrl_c.hinted) {
        End_by_interrupt();
        return 0;
    }
    editor.ctrl_c.hinted = true;
    const bool dim = editor.session.dim_hints;
    char hint[96];
    std::snprintf(hint, sizeof hint, "%s(to leave: exit, Ctrl-D, or Ctrl-C again)%s",
                  dim ? "\033[2m" : "", dim ? "\033[0m" : "");
    Show_under_the_line(hint);
    return 0;
}

// readline's getc: one key at a time. In UTF-8, readline drops a byte that
// starts no character or breaks one off. Where readline would type such
// bytes into the line, they go into it as they came, so that the line holds
// what a pipe would give the program; anywhere else (a search, say) they are
// keys like any other.
static int Read_key(FILE *) {
    Start_search(&editor.keys.in_a_search);
    Free_abandoned_search();
    Take_over_the_walk();
    if (editor.keys.handed < editor.keys.count) {
        return editor.keys.bytes[editor.keys.handed++];
    }
    if (rl_editing_mode == VI_MODE && Reading_a_command()) {
        // readline 8.2 loses the kill ring's last entry when vi's keys kill
        // twice in a row; each kill takes an entry of its own instead.
        _rl_last_command_was_kill = 0;
    }
    for (;;) {
        const int due = Ctrl_c_key(false);
        if (due >= 0) {
            return due;
        }
        const int key = Next_byte();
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
static void Enter_line(int meta) {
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

static void Leave_line() {
    noted.editing_now = 0;
    rl_deprep_terminal();
}

// ---- Keys ----

static int Do_nothing(int, int) {
    return 0;
}

// Whether a key sequence that ends with `final` is one that a key sends
// (cursor and function keys, as xterm, rxvt and the Linux console send
// them), rather than one that came in with a paste, such as a colour.
static bool Sent_by_a_key(int final) {
    return final != 0 && std::strchr("ABCDEFGHPQRSZu~^$@", final) != nullptr;
}

// The rest of a key sequence that nothing is bound to, after its ESC [ or
// ESC O: a key's inserts nothing, anything else goes into the line as it
// came, so that the line is refused as it would be through a pipe.
static int Skip_key_sequence(int, int) {
    char sequence[64];
    std::size_t size = 0;
    sequence[size++] = '\033';
    sequence[size++] =
        static_cast<char>(rl_executing_keyseq != nullptr && rl_key_sequence_length > 1
                              ? rl_executing_keyseq[rl_key_sequence_length - 1]
                              : '[');
    int final = 0;
    for (;;) {
        const int key = Read_more_key();
        if (key <= 0) {
            return 0;
        }
        if (key < 0x20 || key > 0x7e) {
            // The sequence was cut short by another key, which is played
            // next; what came of the sequence is dropped.
            rl_execute_next(key);
            return 0;
        }
        if (size + 1 < sizeof sequence) {
            sequence[size++] = static_cast<char>(key);
        }
        // The Linux console's F1 to F5: ESC [ [ and a letter.
        if (key == '[' && size == 3 && sequence[1] == '[') {
            continue;
        }
        if (key >= 0x40 || key == '$') {
            final = key;
            break;
        }
    }
    if (sequence[1] == 'O' || Sent_by_a_key(final)) {
        return 0;
    }
    sequence[size] = '\0';
    rl_insert_text(sequence);
    return 0;
}

// Key sequences bound before the user's settings, which may bind them
// anew. Home, End and Delete as terminals other than the one TERM names send
// them: xterm's application mode, the Linux console, tmux and screen, rxvt.
// The keys that send them are keys in vi's keymaps too; the Alt keys are
// emacs's alone, for in vi's an Esc typed quickly before a key is that key.
static const struct {
    const char *sequence;
    const char *command; // a readline command, or null for the function
    rl_command_func_t *function;
    bool emacs_only;
} KEYS[] = {
    {"\\e[H", "beginning-of-line", nullptr, false},
    {"\\eOH", "beginning-of-line", nullptr, false},
    {"\\e[1~", "beginning-of-line", nullptr, false},
    {"\\e[7~", "beginning-of-line", nullptr, false},
    {"\\e[F", "end-of-line", nullptr, false},
    {"\\eOF", "end-of-line", nullptr, false},
    {"\\e[4~", "end-of-line", nullptr, false},
    {"\\e[8~", "end-of-line", nullptr, false},
    {"\\e[3~", "delete-char", nullptr, false},
    // Any other key sequence that nothing is bound to inserts nothing.
    {"\\e[", nullptr, Skip_key_sequence, false},
    {"\\eO", nullptr, Skip_key_sequence, false},
    // Insert would switch to overwriting, Alt-Enter to vi's keys, and
    // Alt-Tab would insert a tab that looks like a space.
    {"\\e[2~", nullptr, Do_nothing, false},
    {"\\e\\C-m", nullptr, Do_nothing, true},
    {"\\e\\C-j", nullptr, Do_nothing, true},
    {"\\e\\C-i", nullptr, Do_nothing, true},
};

// The program's settings, made before the user's own, which may change them.
static const char *const SETTINGS[][2] = {
    {"editing-mode", "emacs"},
    // Bytes above 127 are characters, whatever the locale.
    {"input-meta", "on"},
    {"output-meta", "on"},
    {"convert-meta", "off"},
    // readline rings its bell on standard error, where the program writes
    // nothing of its own.
    {"bell-style", "none"},
};

// Settings made after the user's, which no one may change: each would put
// the terminal in a mode that a signal could leave behind. Pasted text is
// typed line by line, each line a command, so the markers of a paste that
// a terminal sends anyway are read as nothing.
static const char *const ENFORCED_SETTINGS[][2] = {
    {"enable-bracketed-paste", "off"},
    {"enable-meta-key", "off"},
    {"enable-keypad", "off"},
};
static const char *const PASTE_MARKERS[] = {"\\e[200~", "\\e[201~"};

// ---- Completion ----
// The program completes its own words and shows what each command takes.
// None of readline's completing commands stays bound: they leak what they
// list in some windows, and could only complete file names anyway.

static const struct {
    const char *word;
    const char *form; // what follows the word
} COMMANDS[] = {
    {"create", " x,y+l,h"}, {"moveright", " x,y+p"},
    {"moveleft", " x,y+p"}, {"delete", " x,y"},
    {"help", ""},           {"exit", ""},
};

// Writes `text` on a line of its own under the line being edited, which
// readline then draws again.
static void Show_under_the_line(const char *text) {
    rl_crlf();
    std::fputs(text, rl_outstream);
    rl_crlf();
    rl_on_new_line();
}

// Lists the command words that begin with the `size` bytes of `prefix`.
static void List_words(const char *prefix, int size) {
    char list[128] = "";
    for (const auto &command : COMMANDS) {
        if (strncasecmp(command.word, prefix, static_cast<std::size_t>(size)) == 0) {
            std::strcat(list, *list != '\0' ? "  " : "");
            std::strcat(list, command.word);
        }
    }
    Show_under_the_line(list);
}

static int Complete_word(int, int);

// Tab. On the command word, at its end: completes it, with the space after
// it once one word matches, and a second Tab lists the words that match.
// Past the word: shows the command's form. Never types a tab.
static int Complete_word(int, int) {
    int start = 0;
    while (start < rl_end && Is_space(static_cast<unsigned char>(rl_line_buffer[start]))) {
        ++start;
    }
    int end = start;
    while (end < rl_end && !Is_space(static_cast<unsigned char>(rl_line_buffer[end]))) {
        ++end;
    }
    const char *prefix = rl_line_buffer + start;
    const int size = end - start;
    if (rl_point > end) {
        for (const auto &command : COMMANDS) {
            if (size == static_cast<int>(std::strlen(command.word)) &&
                strncasecmp(command.word, prefix, static_cast<std::size_t>(size)) == 0) {
                char usage[64];
                std::snprintf(usage, sizeof usage, "%s%s", command.word, command.form);
                Show_under_the_line(usage);
            }
        }
        return 0;
    }
    if (rl_point != end) {
        return 0;
    }
    // What every match shares, a word if it is the only one.
    const char *shared = nullptr;
    int shared_size = 0;
    int matches = 0;
    for (const auto &command : COMMANDS) {
        if (strncasecmp(command.word, prefix, static_cast<std::size_t>(size)) != 0) {
            continue;
        }
        if (matches++ == 0) {
            shared = command.word;
            shared_size = static_cast<int>(std::strlen(shared));
        }
        while (shared_size > 0 &&
               strncasecmp(shared, command.word, static_cast<std::size_t>(shared_size)) != 0) {
            --shared_size;
        }
    }
    if (matches == 0) {
        return 0;
    }
    if (matches > 1 && shared_size == size) {
        if (rl_last_func == Complete_word) {
            List_words(prefix, size);
        }
        return 0;
    }
    char completed[16];
    std::snprintf(completed, sizeof completed, "%.*s%s", shared_size, shared,
                  matches == 1 && (end == rl_end || rl_line_buffer[end] != ' ') ? " " : "");
    rl_begin_undo_group();
    rl_delete_text(start, end);
    rl_point = start;
    rl_insert_text(completed);
    rl_end_undo_group();
    if (matches == 1 && end < rl_end && rl_line_buffer[rl_point] == ' ') {
        ++rl_point;
    }
    return 0;
}

// Ctrl-D where readline would list completions: at the end of a line.
static int Delete_or_list(int count, int key) {
    if (rl_end != 0 && rl_point == rl_end) {
        return Complete_word(count, key);
    }
    return rl_delete(count, key);
}

// ---- The user's settings ----

// The file readline would read the user's settings from.
static const char *User_settings_path(char *room, std::size_t size) {
    const char *given = std::getenv("INPUTRC");
    if (given != nullptr && *given != '\0') {
        return given;
    }
    const char *home = std::getenv("HOME");
    if (home != nullptr &&
        std::snprintf(room, size, "%s/.inputrc", home) < static_cast<int>(size) &&
        access(room, R_OK) == 0) {
        return room;
    }
    return "/etc/inputrc";
}

// Opens `path` for reading when it is a regular file, with what identifies
// it in *identity; returns its descriptor, or -1. A FIFO or a terminal would
// make the program wait, a folder fail.
static int Open_regular_file(const char *path, struct stat *identity) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, identity) != 0 || !S_ISREG(identity->st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads the file at `fd` to its end; returns it, NUL-terminated and the
// caller's to Release, or null when it cannot be read or had. `size` is
// what the file held when it was opened; it may have grown since.
static char *Read_whole(int fd, std::size_t size) {
    std::size_t room = size + 1;
    std::size_t got_so_far = 0;
    char *text = static_cast<char *>(Allocate(room));
    while (text != nullptr) {
        if (got_so_far + 1 == room) {
            char *grown = static_cast<char *>(Reallocate(text, 2 * room));
            if (grown == nullptr) {
                break;
            }
            text = grown;
            room *= 2;
        }
        const ssize_t got = read(fd, text + got_so_far, room - 1 - got_so_far);
        if (got > 0) {
            got_so_far += static_cast<std::size_t>(got);
        } else if (got == 0) {
            text[got_so_far] = '\0';
            return text;
        } else if (errno != EINTR) {
            break;
        }
    }
    Release(text);
    return nullptr;
}

// The files being read, outermost first, so that one that includes itself
// is not read again inside itself.
struct Including {
    dev_t device;
    ino_t inode;
    const Including *outer;
};

static void Read_settings(const char *path, const Including *outer, int depth);

// `$include FILE`, as readline takes it: the name ends at the first blank,
// and ~/ stands for the home folder.
static void Include(char *arguments, const Including *outer, int depth) {
    while (Is_space(static_cast<unsigned char>(*arguments))) {
        ++arguments;
    }
    char *end = arguments;
    while (*end != '\0' && !Is_space(static_cast<unsigned char>(*end))) {
        ++end;
    }
    *end = '\0';
    char path[4096];
    const char *home = std::getenv("HOME");
    if (arguments[0] == '~' && arguments[1] == '/' && home != nullptr) {
        if (std::snprintf(path, sizeof path, "%s%s", home, arguments + 1) >=
            static_cast<int>(sizeof path)) {
            return;
        }
        arguments = path;
    }
    Read_settings(arguments, outer, depth + 1);
}

// The longest line of settings that is read; no setting needs as much.
static constexpr std::size_t LONGEST_SETTING = 4096;

// Shows `text` on a line of its own, unless *told says it has been shown.
static void Tell_once(bool *told, const char *text) {
    if (*told) {
        return;
    }
    *told = true;
    if (noted.editing_now != 0) {
        Show_under_the_line(text);
    } else {
        // Before anything else the program prints, which goes out another way.
        std::fputs(text, rl_outstream);
        std::fputs("\n", rl_outstream);
        std::fflush(rl_outstream);
    }
}

// Reads the settings at `path` line by line, as readline does, except that
// only a regular file is read, a file is never read inside itself, and a
// line too long to be a setting is not read.
static void Read_settings(const char *path, const Including *outer, int depth) {
    if (depth > INCLUDE_DEPTH) {
        return;
    }
    struct stat identity {};
    const int fd = Open_regular_file(path, &identity);
    if (fd < 0) {
        return;
    }
    for (const Including *file = outer; file != nullptr; file = file->outer) {
        if (file->device == identity.st_dev && file->inode == identity.st_ino) {
            close(fd);
            return;
        }
    }
    char *text = Read_whole(fd, static_cast<std::size_t>(identity.st_size));
    close(fd);
    if (text == nullptr) {
        return;
    }
    const Including here{identity.st_dev, identity.st_ino, outer};
    for (char *line = text; *line != '\0';) {
        char *end = std::strchr(line, '\n');
        char *next = end != nullptr ? end + 1 : line + std::strlen(line);
        if (end != nullptr) {
            *end = '\0';
        }
        if (std::strlen(line) > LONGEST_SETTING) {
            // readline would echo such a line whole in its complaint.
            Tell_once(&editor.session.told_of_a_long_line,
                      "(a line of more than 4096 bytes in the readline "
                      "settings is not read)");
            line = next;
            continue;
        }
        while (Is_space(static_cast<unsigned char>(*line))) {
            ++line;
        }
        if (strncasecmp(line, "$include", 8) == 0 &&
            (line[8] == '\0' || Is_space(static_cast<unsigned char>(line[8])))) {
            Include(line + 8, &here, depth);
        } else if (*line != '\0' && *line != '#') {
            rl_parse_and_bind(line);
        }
        line = next;
    }
    Release(text);
}

// The keymap that the prefix `key` of `map` leads to.
static Keymap Keymap_below(Keymap map, int key) {
    return reinterpret_cast<Keymap>(map[key].function);
}

// Whether the keys `macro` types, read as `top` reads them, type macros
// without end (one that types its own key, or two that type each other's).
static bool Types_without_end(Keymap top, const char *macro, int *keys_left) {
    Keymap map = top;
    for (const char *c = macro; *c != '\0'; ++c) {
        if (--*keys_left < 0) {
            return true;
        }
        const auto key = static_cast<unsigned char>(*c);
        if (map[key].type == ISKMAP) {
            map = Keymap_below(map, key);
            continue;
        }
        if (map[key].type == ISMACR &&
            Types_without_end(top, reinterpret_cast<const char *>(map[key].function), keys_left)) {
            return true;
        }
        map = top;
    }
    return false;
}

// Unbinds, in `map` and the maps below it, every macro that would type
// without end. A key of `top` gets back what it did before the user's
// settings (`before`, a copy of `top` then), any other does nothing.
static void Unbind_endless_macros(Keymap top, Keymap map, Keymap before, int depth) {
    for (int key = 0; key < KEYMAP_SIZE; ++key) {
        KEYMAP_ENTRY &entry = map[key];
        if (entry.type == ISKMAP && depth < INCLUDE_DEPTH) {
            Unbind_endless_macros(top, Keymap_below(map, key), nullptr, depth + 1);
        } else if (entry.type == ISMACR) {
            int keys_left = MACRO_KEYS;
            if (Types_without_end(top, reinterpret_cast<const char *>(entry.function),
                                  &keys_left)) {
                // readline keeps a macro's text where a command's function
                // would be, and frees it with free().
                void *text;
                std::memcpy(&text, &entry.function, sizeof text);
                std::free(text);
                const bool known = before != nullptr && before[key].type != ISMACR;
                entry.type = known ? before[key].type : ISFUNC;
                entry.function = known ? before[key].function : Do_nothing;
            }
        }
    }
}

static int Read_settings_again(int, int);

// Ctrl-L: clears the screen and shows the world again, then the prompt and
// the line being typed.
static int Clear_and_draw_again(int count, int key) {
    if (editor.session.draw_again == nullptr) {
        return rl_clear_screen(count, key);
    }
    const char *clear = rl_get_termcap("cl");
    if (clear != nullptr) {
        std::fputs(clear, rl_outstream);
    }
    // What draw_again prints does not go through readline's stream.
    std::fflush(rl_outstream);
    editor.session.draw_again();
    rl_on_new_line();
    rl_forced_update_display();
    return 0;
}

// ---- vi's operators ----
// d, c and y read their motion themselves. After a count (d3w), readline 8.2
// runs whatever key comes as the motion: `.` then redoes itself until the
// stack overflows, another operator (d3d, c1s) frees the operator's context
// under it, and x after a count leaves word motions over UTF-8 text looping
// for ever. So the program reads the count and the motion first: a count
// must be followed by a motion, which the operator is then handed with the
// count multiplied in, as readline does; any other key gives the operator up.
// Without a count readline refuses what is no motion itself.

// vi's motions, as readline knows them.
static constexpr char VI_MOTIONS[] = " hl^$0ftFT;,%wbeWBE|`";

static bool Is_digit(int key) {
    return key >= '0' && key <= '9';
}

static int Vi_operator(rl_command_func_t *theirs, int count, int key) {
    if (_rl_vi_redoing != 0 || key < 'a' || key > 'z') {
        // A redo reads no keys, and D, C and Y take no motion.
        return theirs(count, key);
    }
    int motion = Read_more_key();
    if (motion < '1' || motion > '9') {
        if (motion > 0) {
            rl_execute_next(motion);
        }
        return theirs(count, key);
    }
    int times = 0;
    for (; Is_digit(motion) && times < 1000000; motion = Read_more_key()) {
        times = times * 10 + (motion - '0');
    }
    if (motion <= 0 || std::strchr(VI_MOTIONS, motion) == nullptr || Is_digit(motion)) {
        rl_ding();
        return 0;
    }
    const int before = rl_explicit_arg != 0 ? rl_numeric_arg : 1;
    rl_numeric_arg = before * times;
    rl_explicit_arg = 1;
    rl_execute_next(motion);
    return theirs(count, key);
}

static int Vi_delete_to(int count, int key) {
    return Vi_operator(rl_vi_delete_to, count, key);
}

static int Vi_change_to(int count, int key) {
    return Vi_operator(rl_vi_change_to, count, key);
}

static int Vi_yank_to(int count, int key) {
    return Vi_operator(rl_vi_yank_to, count, key);
}

// readline's commands that the program does its own way, wherever the
// settings bind them.
static const struct {
    rl_command_func_t *theirs;
    rl_command_func_t *ours;
} OWN_COMMANDS[] = {
    {rl_get_previous_history, Previous_line},
    {rl_get_next_history, Next_line},
    {rl_beginning_of_history, Oldest_line},
    {rl_end_of_history, Typed_line},
    {rl_operate_and_get_next, Run_and_show_next},
    {rl_yank_last_arg, Yank_last_word},
    {rl_yank_nth_arg, Yank_nth_word},
    {rl_complete, Complete_word},
    {rl_possible_completions, Complete_word},
    {rl_insert_completions, Complete_word},
    {rl_menu_complete, Complete_word},
    {rl_old_menu_complete, Complete_word},
    {rl_backward_menu_complete, Complete_word},
    {rl_vi_complete, Complete_word},
    {rl_delete_or_show_completions, Delete_or_list},
    {rl_clear_screen, Clear_and_draw_again},
    // No command switches to vi's keys (see Read_user_settings).
    {rl_vi_editing_mode, Do_nothing},
    {rl_vi_delete_to, Vi_delete_to},
    {rl_vi_change_to, Vi_change_to},
    {rl_vi_yank_to, Vi_yank_to},
    // readline would read the settings as it reads them at its start.
    {rl_re_read_init_file, Read_settings_again},
};

// Binds the program's commands in `map`, and the maps below it, in place of
// readline's.
static void Use_own_commands(Keymap map, int depth) {
    for (int key = 0; key < KEYMAP_SIZE; ++key) {
        KEYMAP_ENTRY &entry = map[key];
        if (entry.type == ISKMAP && depth < INCLUDE_DEPTH) {
            Use_own_commands(Keymap_below(map, key), depth + 1);
        } else if (entry.type == ISFUNC) {
            for (const auto &command : OWN_COMMANDS) {
                if (entry.function == command.theirs) {
                    entry.function = command.ours;
                }
            }
        }
    }
}

// The user's settings, on top of the program's and under the enforced ones.
static void Read_user_settings() {
    Keymap before[std::size(TOP_KEYMAPS)];
    for (std::size_t i = 0; i < std::size(TOP_KEYMAPS); ++i) {
        before[i] = rl_copy_keymap(rl_get_keymap_by_name(TOP_KEYMAPS[i]));
    }
    char room[4096];
    Read_settings(User_settings_path(room, sizeof room), nullptr, 0);
    for (std::size_t i = 0; i < std::size(TOP_KEYMAPS); ++i) {
        const Keymap top = rl_get_keymap_by_name(TOP_KEYMAPS[i]);
        Unbind_endless_macros(top, top, before[i], 0);
        // A copy shares what its keys lead to, so only the copy itself goes.
        std::free(before[i]);
    }
    for (const auto &setting : ENFORCED_SETTINGS) {
        rl_variable_bind(setting[0], setting[1]);
    }
    // readline 8.2's vi keys still lose memory and can stop answering in
    // ways the program cannot mend from outside (the key fuzzer finds them
    // within seconds): the settings' vi is refused, once, aloud.
    if (rl_editing_mode == VI_MODE) {
        rl_variable_bind("editing-mode", "emacs");
        Tell_once(&editor.session.told_of_vi,
                  "(vi's keys are not offered here: readline's vi mode can lose "
                  "memory or hang; emacs's keys are used)");
    }
    for (const char *name : TOP_KEYMAPS) {
        for (const char *marker : PASTE_MARKERS) {
            rl_bind_keyseq_in_map(marker, Do_nothing, rl_get_keymap_by_name(name));
        }
        Use_own_commands(rl_get_keymap_by_name(name), 0);
        rl_bind_key_in_map(CTRL('C'), Cancel_line, rl_get_keymap_by_name(name));
    }
}

// Ctrl-X Ctrl-R. The settings may size the history anew: the lines they
// drop take their edits with them, and a line shown that is gone becomes
// the line typed.
static int Read_settings_again(int, int) {
    Read_user_settings();
    Forget_edits_from(history_length + 1);
    if (editor.walk.back > history_length) {
        Forget_edits_from(0);
        editor.walk.back = 0;
    }
    return 0;
}

// readline reads the user's settings itself as it starts; it is made to
// read an empty file instead, and the program reads them as above.
static void Initialize_readline() {
    const char *given = std::getenv("INPUTRC");
    char saved[4096];
    const bool was_given =
        given != nullptr && std::snprintf(saved, sizeof saved, "%s", given) < int{sizeof saved};
    setenv("INPUTRC", "/dev/null", 1);
    rl_initialize();
    if (was_given) {
        setenv("INPUTRC", saved, 1);
    } else {
        unsetenv("INPUTRC");
    }
}

bool Open_line_editor() {
    if (editor.session.open) {
        return false;
    }
    // The record anew, whatever an earlier session left in it.
    editor = Editor{};
    editor.session.prompt = "";
    editor.keys.pushed_back = -1;
    noted = {};
    if (tcgetattr(STDIN_FILENO, &editor.modes.found) != 0) {
        return false;
    }
    // No echo between lines (see above), and no flow control, so that
    // Ctrl-S cannot freeze the program's output until Ctrl-Q. Nor does the
    // terminal edit what is typed ahead: Backspace, Ctrl-U, Ctrl-W, Ctrl-V
    // and Ctrl-D reach readline as typed, so the line run is the line that
    // the same keys make at the prompt.
    editor.modes.quiet = editor.modes.found;
    editor.modes.quiet.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | IEXTEN);
    editor.modes.quiet.c_cc[VMIN] = 1;
    editor.modes.quiet.c_cc[VTIME] = 0;
    editor.modes.quiet.c_iflag &= ~static_cast<tcflag_t>(IXON);
    const char *codeset = nl_langinfo(CODESET);
    editor.session.utf8_text = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    rl_readline_name = "rectworld";
    rl_instream = stdin;
    rl_outstream = stdout;
    // The program handles the signals and the window itself, and readline
    // touches neither the environment nor a history file.
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    rl_change_environment = 0;
    rl_getc_function = Read_key;
    rl_prep_term_function = Enter_line;
    rl_deprep_term_function = Leave_line;
    rl_startup_hook = Start_walk;
    for (const auto &setting : SETTINGS) {
        rl_variable_bind(setting[0], setting[1]);
    }
    for (const char *name : TOP_KEYMAPS) {
        const Keymap map = rl_get_keymap_by_name(name);
        for (const auto &key : KEYS) {
            if (!key.emacs_only || map == emacs_standard_keymap) {
                rl_bind_keyseq_in_map(
                    key.sequence,
                    key.command != nullptr ? rl_named_function(key.command) : key.function, map);
            }
        }
    }
    Initialize_readline();
    // readline drives a terminal it does not know as a dumb one, without
    // its capabilities; such a terminal is read plainly.
    if (rl_get_termcap("ce") == nullptr) {
        return false;
    }
    // The program's history size, which the user's settings may change.
    using_history();
    stifle_history(HISTORY_SIZE);
    Read_user_settings();
    Take_signals();
    tcsetattr(STDIN_FILENO, TCSANOW, &editor.modes.quiet);
    editor.session.open = true;
    return true;
}

bool Line_editor_has_colours() {
    return editor.session.open && tgetnum("Co") >= 8;
}

void Close_line_editor() {
    if (!editor.session.open) {
        return;
    }
    std::free(editor.session.line_read);
    editor.session.line_read = nullptr;
    Free_abandoned_search();
    Forget_edits();
    Release(editor.walk.edited);
    editor.walk.edited = nullptr;
    editor.walk.room = 0;
    editor.walk.next = 0;
    Give_signals_back();
    tcsetattr(STDIN_FILENO, TCSANOW, &editor.modes.found);
    editor.session.open = false;
}

// Whether the session's history should keep `line`: not a blank line, and
// not the line just before it again.
static bool Worth_keeping(const char *line) {
    bool blank = true;
    for (const char *c = line; *c != '\0'; ++c) {
        blank = blank && Is_space(static_cast<unsigned char>(*c));
    }
    if (blank) {
        return false;
    }
    const HIST_ENTRY *last =
        history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
    return last == nullptr || std::strcmp(last->line, line) != 0;
}

const char *Edit_line(long *size) {
    std::free(editor.session.line_read);
    editor.session.line_read = nullptr;
    if (!editor.session.input_over) {
        // The window may have changed since the last line.
        noted.window_changed = 0;
        Fit_screen();
        editor.session.line_read = readline(editor.session.prompt);
        // A line cancelled by Ctrl-C is not a line read: a fresh prompt follows.
        while (editor.session.line_read != nullptr && editor.ctrl_c.cancelled) {
            editor.ctrl_c.cancelled = false;
            std::free(editor.session.line_read);
            editor.session.line_read = readline(editor.session.prompt);
        }
    }
    if (editor.session.line_read == nullptr) {
        *size = editor.session.read_error != 0 ? -1 : 0;
        errno = editor.session.read_error;
        return nullptr;
    }
    if (Worth_keeping(editor.session.line_read)) {
        add_history(editor.session.line_read);
    }
    *size = static_cast<long>(std::strlen(editor.session.line_read));
    return editor.session.line_read;
}

void Set_line_prompt(const char *shown) {
    editor.session.prompt = shown;
}

void Set_line_draw_again(void (*draw)()) {
    editor.session.draw_again = draw;
}

void Set_line_dim_hints(bool dim) {
    editor.session.dim_hints = dim;
}

#else // built without line editing: the editor never opens

bool Open_line_editor() {
    return false;
}

// Without terminfo there is no description to ask: a person's terminal
// is taken to show colours, as most do.
bool Line_editor_has_colours() {
    return true;
}

void Close_line_editor() {}

const char *Edit_line(long *size) {
    *size = -1;
    errno = ENOTTY;
    return nullptr;
}

void Set_line_prompt(const char *) {}

void Set_line_draw_again(void (*)()) {}

void Set_line_dim_hints(bool) {}

#endif
