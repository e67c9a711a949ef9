/*
** The terminal's modes and the signals: the modes found, the quiet ones
** between lines and readline's for a line, and the handlers that give the
** terminal back before a signal ends or stops the program.
*/
#include "editor.h"
#include "output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <poll.h>
#include <unistd.h>

// Whether the program is in the terminal's foreground, as far as it can
// tell: a terminal that is not its controlling one has no background.
bool In_foreground() {
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == getpgrp();
}

// Writes the `size` bytes at `text` whole to the terminal, safely from a
// signal handler.
static void Put_raw(const char *text, std::size_t size) {
    for (std::size_t left = size; left > 0;) {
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
    const auto screen_size = static_cast<std::size_t>(editor.screen.exit_size);
    if (screen_size > 0) {
        Put_raw(editor.screen.exit_bytes, screen_size);
        noted.screen_given_back = 1;
    }
    static const char RESET_AND_NEW_LINE[] = "\033[0m\r\n";
    Put_raw(RESET_AND_NEW_LINE, sizeof RESET_AND_NEW_LINE - 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &editor.modes.found);
}

// The modes the program holds the terminal in now.
void Take_terminal() {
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
sigset_t Taken_set() {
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

// Unblocks the signal `first`, and `second` where it is not 0; safe in a
// handler, where the signals it has raised are then delivered.
static void Let_in(int first, int second) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, first);
    if (second != 0) {
        sigaddset(&signals, second);
    }
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

// Ends the program as an interrupt at its default does, the terminal given
// back first.
void End_by_interrupt() {
    // What the keys before made the terminal show (the hint on how to
    // leave) is seen first.
    Send_to_the_terminal();
    Give_terminal_back();
    Set_action(SIGINT, SIG_DFL);
    raise(SIGINT);
    Let_in(SIGINT, 0);
}

// The stops a paint holds off.
static sigset_t Stopping_set() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigaddset(&stops, SIGTTIN);
    sigaddset(&stops, SIGTTOU);
    return stops;
}

void Hold_stops() {
    if (editor.stops_held++ == 0) {
        const sigset_t stops = Stopping_set();
        sigprocmask(SIG_BLOCK, &stops, nullptr);
    }
}

void Send_to_the_terminal() {
    Send_output();
    if (editor.terminal_stream == nullptr) {
        std::fflush(stdout);
    }
}

// The last hold's end sends what was written meanwhile, then lets in a
// stop that came.
void Let_stops_in() {
    if (editor.stops_held == 0 || --editor.stops_held > 0) {
        return;
    }
    Send_to_the_terminal();
    const sigset_t stops = Stopping_set();
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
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
    Let_in(signal_number, SIGCONT);
    // Where no shell stops the program, the terminal had its own modes for
    // a moment: Ctrl-S typed then holds the output, and Ctrl-Z sends the
    // terminal's own stop. That stop waits until this handler has taken the
    // terminal again (which lets the output go); acted on any earlier, its
    // handler would write to the held output and wait for ever.
    const sigset_t stops = Stopping_set();
    sigprocmask(SIG_BLOCK, &stops, nullptr);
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

void Take_signals() {
    For_every_signal(Take_signal);
}

void Give_signals_back() {
    For_every_signal([](int number, void (*)(int)) {
        sigaction(number, &editor.actions_before[number], nullptr);
    });
}

// A terminal that has hung up ends the program as its SIGHUP does, whichever
// of the two the program sees first; where SIGHUP is ignored (nohup), the
// failed read is told as any other.
void End_if_hung_up() {
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, 0) > 0 && (terminal.revents & POLLHUP) != 0 &&
        editor.actions_before[SIGHUP].sa_handler != SIG_IGN) {
        On_ending_signal(SIGHUP);
    }
}
