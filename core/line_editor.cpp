/*
** Line editing with GNU readline's callback interface: the program's keys,
** a history of the session, and the terminal's modes held through signals.
*/
#include "line_editor.h"

#include "white_space.h"

#include <cerrno>
#include <cstdlib>

#ifdef RECTWORLD_HAVE_READLINE

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <readline/history.h>
#include <readline/readline.h>

// How many of the session's lines Up and Down can reach.
static constexpr int HISTORY_SIZE = 500;

// There is one terminal, so its state is the file's: the modes found at the
// opening, which every way out gives back, and the same without echo, which
// hold from the moment a line is read until the next prompt. Type-ahead is
// then not echoed into the picture being printed; the editor echoes it
// itself once it reads it.
static termios original_modes;
static termios quiet_modes;

// Set by the signal handlers, acted on where readline may be called.
static volatile std::sig_atomic_t window_changed = 0;
static volatile std::sig_atomic_t continued = 0;

// The editor whose line is being read, for readline's callbacks.
static Line_editor *reading = nullptr;
static bool line_done = false;
// Once the terminal has ended or failed, nothing reads it again.
static bool input_over = false;

static void Give_terminal_back() {
    tcsetattr(STDIN_FILENO, TCSANOW, &original_modes);
}

// ---- Signals ----
// A signal that ends or stops the program gives the terminal back first and
// then reaches the program alone, with its default action; on fg the
// terminal is taken again. Every handler restarts what it interrupts, so a
// write to the terminal is never cut short by a resize or a stop.

static void On_ending_signal(int signal_number);
static void On_stopping_signal(int signal_number);
static void On_window_change(int signal_number);

// Every signal the editor takes, with its handler, and its action before.
static const struct {
    int number;
    void (*handler)(int);
} TAKEN_SIGNALS[] = {
    {SIGINT, On_ending_signal},    {SIGTERM, On_ending_signal},   {SIGHUP, On_ending_signal},
    {SIGQUIT, On_ending_signal},   {SIGTSTP, On_stopping_signal}, {SIGTTIN, On_stopping_signal},
    {SIGTTOU, On_stopping_signal}, {SIGWINCH, On_window_change},
};
static struct sigaction actions_before[std::size(TAKEN_SIGNALS)];

// Gives `signal_number` the action `handler` (or SIG_DFL), which no other
// taken signal interrupts and which restarts what it interrupts.
static void Set_action(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const auto &taken : TAKEN_SIGNALS) {
        sigaddset(&action.sa_mask, taken.number);
    }
    sigaction(signal_number, &action, nullptr);
}

static void On_ending_signal(int signal_number) {
    Give_terminal_back();
    Set_action(signal_number, SIG_DFL);
    // Blocked until this handler returns, and then it ends the program.
    raise(signal_number);
}

static void On_stopping_signal(int signal_number) {
    const int saved_errno = errno;
    termios modes;
    const bool known = tcgetattr(STDIN_FILENO, &modes) == 0;
    Give_terminal_back();
    Set_action(signal_number, SIG_DFL);
    raise(signal_number);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, signal_number);
    // The program stops here, and goes on from here when it is continued.
    sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
    Set_action(signal_number, On_stopping_signal);
    if (known) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    continued = 1;
    errno = saved_errno;
}

static void On_window_change(int) {
    window_changed = 1;
}

// A signal that was ignored stays ignored, as under nohup.
static void Take_signals() {
    for (std::size_t i = 0; i < std::size(TAKEN_SIGNALS); ++i) {
        sigaction(TAKEN_SIGNALS[i].number, nullptr, &actions_before[i]);
        if (actions_before[i].sa_handler != SIG_IGN) {
            Set_action(TAKEN_SIGNALS[i].number, TAKEN_SIGNALS[i].handler);
        }
    }
}

static void Give_signals_back() {
    for (std::size_t i = 0; i < std::size(TAKEN_SIGNALS); ++i) {
        sigaction(TAKEN_SIGNALS[i].number, &actions_before[i], nullptr);
    }
}

// ---- readline's hooks ----

// Reads one key from the terminal. A failed read is final: its errno is kept
// for the console, and it and every later call read as the end of input,
// which readline then gives up.
static int Read_key(FILE *) {
    if (input_over) {
        return EOF;
    }
    unsigned char key;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &key, 1);
        if (got == 1) {
            return key;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The editor reads a key at a time and waits for one, so no key
        // means the terminal has hung up; Ctrl-D is a key of its own.
        reading->error = got < 0 ? errno : EIO;
        input_over = true;
        return EOF;
    }
}

// readline takes the terminal from the quiet modes of the last line, and
// gives it back to them when the line is done. It echoes what is typed only
// if the modes it found did; the terminal's own modes do, so it is told.
static void Enter_line(int meta) {
    rl_prep_terminal(meta);
    rl_tty_set_echoing(1);
}

static void Line_read(char *line) {
    reading->line = line;
    line_done = true;
    rl_callback_handler_remove();
}

// Home, End and Delete as terminals other than the one TERM names send them:
// xterm's application mode, the Linux console, tmux and screen, rxvt.
static const char *const KEYS[][2] = {
    {"\\e[H", "beginning-of-line"},
    {"\\eOH", "beginning-of-line"},
    {"\\e[1~", "beginning-of-line"},
    {"\\e[7~", "beginning-of-line"},
    {"\\e[F", "end-of-line"},
    {"\\eOF", "end-of-line"},
    {"\\e[4~", "end-of-line"},
    {"\\e[8~", "end-of-line"},
    {"\\e[3~", "delete-char"},
    // Any other key sequence that nothing is bound to inserts nothing.
    {"\\e[", "skip-csi-sequence"},
};

// The program's settings, made before readline reads the user's own
// (~/.inputrc or INPUTRC), which may change any of them.
static const char *const SETTINGS[][2] = {
    {"editing-mode", "emacs"},
    // A pasted text is typed line by line, each line a command.
    {"enable-bracketed-paste", "off"},
    // Bytes above 127 are characters, whatever the locale.
    {"input-meta", "on"},
    {"output-meta", "on"},
    {"convert-meta", "off"},
    // No mode sequence to the terminal that a signal could leave behind.
    {"enable-meta-key", "off"},
};

bool Open_line_editor(Line_editor *editor) {
    *editor = CLOSED_LINE_EDITOR;
    if (tcgetattr(STDIN_FILENO, &original_modes) != 0) {
        return false;
    }
    quiet_modes = original_modes;
    quiet_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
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
    // Tab inserts itself: there is nothing to complete.
    rl_inhibit_completion = 1;
    for (const auto &setting : SETTINGS) {
        rl_variable_bind(setting[0], setting[1]);
    }
    for (const auto &key : KEYS) {
        rl_bind_keyseq(key[0], rl_named_function(key[1]));
    }
    rl_initialize();
    // readline drives a terminal it does not know as a dumb one, without
    // its capabilities; such a terminal is read plainly.
    if (rl_get_termcap("ce") == nullptr) {
        return false;
    }
    using_history();
    stifle_history(HISTORY_SIZE);
    input_over = false;
    window_changed = 0;
    continued = 0;
    Take_signals();
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet_modes);
    editor->open = true;
    return true;
}

void Close_line_editor(Line_editor *editor) {
    if (!editor->open) {
        return;
    }
    std::free(editor->line);
    clear_history();
    Give_signals_back();
    Give_terminal_back();
    *editor = CLOSED_LINE_EDITOR;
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

// Plays the keys that have come, one at a time, until the line is done.
// Resizing and continuing are handled between two keys, never inside a
// handler, where readline must not be called.
static void Read_line(Line_editor *editor) {
    reading = editor;
    line_done = false;
    rl_callback_handler_install(editor->prompt, Line_read);
    // readline needs one or two more keys after the end to give up a line
    // begun; past that the line is given up here.
    int keys_after_the_end = 0;
    while (!line_done) {
        if (input_over) {
            if (++keys_after_the_end > 2) {
                rl_callback_sigcleanup();
                rl_callback_handler_remove();
                break;
            }
            rl_callback_read_char();
            continue;
        }
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        if (poll(&terminal, 1, -1) < 0) {
            if (errno != EINTR) {
                editor->error = errno;
                input_over = true;
            }
            if (window_changed != 0) {
                window_changed = 0;
                rl_resize_terminal();
            }
            if (continued != 0) {
                continued = 0;
                rl_forced_update_display();
            }
            continue;
        }
        rl_callback_read_char();
    }
}

const char *Edit_line(Line_editor *editor, long *size) {
    std::free(editor->line);
    editor->line = nullptr;
    if (!input_over) {
        if (window_changed != 0) {
            window_changed = 0;
            rl_reset_screen_size();
        }
        continued = 0;
        Read_line(editor);
    }
    if (editor->line == nullptr) {
        *size = editor->error != 0 ? -1 : 0;
        errno = editor->error;
        return nullptr;
    }
    if (Worth_keeping(editor->line)) {
        add_history(editor->line);
    }
    *size = static_cast<long>(std::strlen(editor->line));
    return editor->line;
}

#else // built without line editing: the editor never opens

bool Open_line_editor(Line_editor *editor) {
    *editor = CLOSED_LINE_EDITOR;
    return false;
}

void Close_line_editor(Line_editor *editor) {
    *editor = CLOSED_LINE_EDITOR;
}

const char *Edit_line(Line_editor *, long *size) {
    *size = -1;
    errno = ENOTTY;
    return nullptr;
}

#endif

bool Line_editor_is_open(const Line_editor *editor) {
    return editor->open;
}

void Set_line_prompt(Line_editor *editor, const char *prompt) {
    editor->prompt = prompt;
}
