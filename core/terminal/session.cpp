/*
** The line editor's session: opening, editing a line, closing; and the
** record of its state.
*/
#include "line_editor.h"

#include "editor.h"

#include "allocation.h"
#include "output.h"
#include "white_space.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <langinfo.h>
#include <termcap.h>
#include <unistd.h>

// The editor's rationale is in editor.h.

Editor editor;

Noted noted;

// What readline writes goes into standard output's block, after what the
// program put before it, and leaves with it in the one write before the
// next wait (see the rationale).
static ssize_t Readline_writes(void *, const char *bytes, std::size_t size) {
    Put_output(bytes, size);
    return static_cast<ssize_t>(size);
}

// The stream readline writes to, unbuffered so that nothing of it waits
// behind what the program puts next; without it, readline writes to stdout.
static void Open_terminal_stream() {
    if (editor.terminal_stream == nullptr) {
        editor.terminal_stream = fopencookie(
            nullptr, "w", cookie_io_functions_t{nullptr, Readline_writes, nullptr, nullptr});
        if (editor.terminal_stream != nullptr) {
            std::setvbuf(editor.terminal_stream, nullptr, _IONBF, 0);
        }
    }
}

bool Open_line_editor() {
    if (editor.session.open) {
        return false;
    }
    // The record anew, whatever an earlier session left in it.
    editor = Editor{};
    editor.session.prompt = "";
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
    Open_terminal_stream();
    rl_outstream = editor.terminal_stream != nullptr ? editor.terminal_stream : stdout;
    // The program handles the signals and the window itself, and readline
    // touches neither the environment nor a history file.
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    rl_change_environment = 0;
    rl_getc_function = Read_key;
    rl_input_available_hook = Keys_waiting;
    rl_prep_term_function = Enter_line;
    rl_deprep_term_function = Leave_line;
    rl_startup_hook = Start_walk;
    Bind_before_user_settings();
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
    rl_outstream = stdout;
    if (editor.terminal_stream != nullptr) {
        std::fclose(editor.terminal_stream);
        editor.terminal_stream = nullptr;
    }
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

void Set_line_draw_again(void (*draw)(void *context), void *context) {
    editor.session.draw_again = draw;
    editor.session.draw_context = context;
}

void Set_line_dim_hints(bool dim) {
    editor.session.dim_hints = dim;
}

void Set_line_words(const Line_words *words) {
    editor.session.words = words;
}

// readline's redisplay, then the screen's look at the line shown; in a
// non-incremental search, the typing of its text is dropped (see
// Drop_search_typing).
static void Redisplay_on_the_screen() {
    rl_redisplay();
    Drop_search_typing();
    const Event_receiver *screen = editor.screen.hooks;
    if (screen != nullptr) {
        // A search shows its own text, not the line; a count shows its
        // prompt ("(arg: 3) ") before the line, which is then not where the
        // screen knows it.
        const bool searching = Readline_in_a_search();
        const bool own_prompt = rl_display_prompt != nullptr && rl_prompt != nullptr &&
                                std::strcmp(rl_display_prompt, rl_prompt) != 0;
        Tell(screen, EVENT_LINE_SHOWN, searching ? nullptr : rl_line_buffer,
             searching ? 0 : static_cast<std::size_t>(rl_end), own_prompt ? 1 : 0);
    }
}

void Set_line_screen(const Event_receiver *screen) {
    editor.screen.hooks = screen;
    rl_redisplay_function = screen != nullptr ? Redisplay_on_the_screen : rl_redisplay;
    if (editor.session.open && screen != nullptr) {
        rl_variable_bind("horizontal-scroll-mode", "on");
    }
}

void Set_line_pointer_answerer(const Pointer_answerer *answerer) {
    editor.screen.pointer_answerer = answerer;
}

void Redraw_line_plainly() {
    if (editor.session.open && rl_line_buffer != nullptr && !Readline_line_done()) {
        // The caller has left the cursor at the start of the line's row.
        rl_on_new_line();
        rl_forced_update_display();
    }
}

void Set_line_screen_exit(const char *bytes, std::size_t size) {
    editor.screen.exit_size = 0;
    if (size == 0 || size > sizeof editor.screen.exit_bytes) {
        return;
    }
    std::memcpy(editor.screen.exit_bytes, bytes, size);
    editor.screen.exit_size = static_cast<std::sig_atomic_t>(size);
}

bool Line_screen_given_back() {
    const bool given_back = noted.screen_given_back != 0;
    noted.screen_given_back = 0;
    return given_back;
}

const char *Line_terminal_string(const char *capability) {
    if (!editor.session.open) {
        return nullptr;
    }
    // Without an area, the description's own string, which lasts as it does.
    return tgetstr(capability, nullptr);
}

const char *Line_terminal_goto(const char *capability, int first, int second) {
    const char *format = Line_terminal_string(capability);
    if (format == nullptr) {
        return nullptr;
    }
    // tgoto takes its format as writable, though it only reads it.
    return tgoto(const_cast<char *>(format), first, second);
}

const char *Line_editor_told() {
    return editor.session.told_at_the_opening;
}

bool Line_editor_in_front() {
    return !editor.session.open || In_foreground();
}
