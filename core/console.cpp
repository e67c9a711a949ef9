/*
** The console: blocks read from standard input with the system's read(),
** the flush before every wait, and the report of a fault of either stream.
*/
#include "console.h"
#include "window.h"

#include "output.h"
#include "terminal/line_editor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

void Open_console(Console *console, int fd) {
    console->fd = fd;
    console->next = console->block;
    console->end = console->block;
    console->state = CONSOLE_OPEN;
    console->error = 0;
    console->at_terminal = fd >= 0 && isatty(fd) == 1 && isatty(STDOUT_FILENO) == 1;
    console->line_break_due = false;
    console->editing = false;
    console->again = {nullptr, nullptr, "", 0};
    console->screen = {nullptr, ""};
}

bool Console_for_a_person(const Console *console) {
    const char *term = std::getenv("TERM");
    return console->at_terminal && term != nullptr && *term != '\0' &&
           std::strcmp(term, "dumb") != 0;
}

bool Console_edit_lines(Console *console) {
    console->editing = console->fd == STDIN_FILENO && Open_line_editor();
    return console->editing;
}

int Output_window_columns() {
    return Window_size(STDOUT_FILENO).columns;
}

void Console_from_text(Console *console, const char *text, std::size_t size) {
    Open_console(console, -1);
    console->next = text;
    console->end = text + size;
}

// Ctrl-L's drawing: the caller's part, then the prompt's lines before its
// last, which the editor then shows.
static void Draw_again(void *context) {
    const Console *console = static_cast<const Console *>(context);
    console->again.draw(console->again.context);
    Put_output(console->again.prompt, console->again.head_size);
    // readline draws the rest itself, after all of this.
    Send_output();
}

void Console_on_draw_again(Console *console, void (*draw)(void *context), void *context) {
    if (!console->editing) {
        return;
    }
    console->again = {draw, context, "", 0};
    Set_line_draw_again(Draw_again, console);
}

void Console_on_screen(Console *console, const Event_receiver *screen) {
    if (console->editing) {
        console->screen.receiver = screen;
    }
}

void Console_prompt(Console *console, std::string_view prompt) {
    if (console->screen.receiver != nullptr) {
        console->screen.prompt = prompt.data();
        return;
    }
    if (!console->editing) {
        // It lasts, so it is sent from where it lies, as a kept picture is.
        Put_kept(prompt.data(), prompt.size());
        return;
    }
    // The editor draws the last line itself, so that it knows where the
    // line being typed starts, also when a narrow terminal wraps it. It
    // draws it again for every line it reads, so a blank line brings the
    // prompt back, as a shell's does.
    const std::size_t break_at = prompt.rfind('\n');
    const std::size_t head_size = break_at == std::string_view::npos ? 0 : break_at + 1;
    Put_output(prompt.data(), head_size);
    console->again.prompt = prompt.data();
    console->again.head_size = head_size;
    Set_line_prompt(prompt.data() + head_size);
}

bool Console_ended(const Console *console) {
    return console->state == CONSOLE_ENDED;
}

// Notes that standard output failed, keeping the reason of the first failure.
static void Output_failed(Console *console, int error) {
    if (console->state != CONSOLE_WRITE_FAILED) {
        console->state = CONSOLE_WRITE_FAILED;
        console->error = error != 0 ? error : EIO;
    }
}

// Sends standard output, the block and what went through stdio (the
// command line's answers), unless `editor_sends`: the editor then sends it
// all itself, with the prompt it draws, just before it waits for a key.
// Returns why it failed at some point, or 0.
static int Flush_output(bool editor_sends = false) {
    const int error = editor_sends ? Output_error() : Send_output();
    if (error != 0) {
        return error;
    }
    errno = 0;
    if ((!editor_sends && std::fflush(stdout) != 0) || std::ferror(stdout)) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

bool Console_usable(Console *console) {
    const bool usable = console->state == CONSOLE_OPEN || console->state == CONSOLE_ENDED;
    if (usable && Output_error() != 0) {
        Output_failed(console, Output_error());
        return false;
    }
    return usable;
}

// Points *bytes to what comes next of an edited line: its text, then the
// line break that the editor does not hand out. Returns their count, 0 at the
// end of input, or -1 when reading failed (errno says why).
static ssize_t Edited_bytes(Console *console, const char **bytes) {
    static const char LINE_BREAK[] = "\n";
    if (!console->line_break_due) {
        long size;
        const char *text = Edit_line(&size);
        if (text == nullptr) {
            return size;
        }
        if (size >= 0) {
            Tell(console->screen.receiver, EVENT_LINE_READ, text, static_cast<std::size_t>(size));
        }
        if (size > 0) {
            console->line_break_due = true;
            *bytes = text;
            return size;
        }
    }
    console->line_break_due = false;
    *bytes = LINE_BREAK;
    return 1;
}

int Console_refill(Console *console) {
    if (console->state != CONSOLE_OPEN || console->fd < 0) {
        // A fixed text ends where it ends, and an end once seen is final:
        // what a terminal gives after its Ctrl-D is not read.
        if (console->state == CONSOLE_OPEN) {
            console->state = CONSOLE_ENDED;
        }
        return EOF;
    }
    // About to wait for a line: the screen shows the turn first, and its
    // paint leaves with the prompt the editor draws.
    if (!console->line_break_due) {
        if (console->editing) {
            Hold_until_the_next_key();
        }
        Tell(console->screen.receiver, EVENT_BEFORE_LINE, console->screen.prompt);
    }
    // About to wait for input: what was printed must be seen first. The
    // editor sends it itself, with the prompt it draws, just before it
    // waits for a key.
    const int write_error = Flush_output(console->editing);
    if (write_error != 0) {
        Output_failed(console, write_error);
        return EOF;
    }
    const char *bytes = console->block;
    ssize_t got;
    if (console->editing) {
        got = Edited_bytes(console, &bytes);
    } else {
        do {
            got = read(console->fd, console->block, sizeof console->block);
        } while (got < 0 && errno == EINTR);
    }
    if (got <= 0) {
        console->state = got == 0 ? CONSOLE_ENDED : CONSOLE_READ_FAILED;
        console->error = got == 0 ? 0 : errno;
        return EOF;
    }
    console->next = bytes;
    console->end = bytes + got;
    return static_cast<unsigned char>(*console->next++);
}

static void Report(const char *program, const char *what, int error) {
    std::fprintf(stderr, "%s: %s: %s\n", program, what, std::strerror(error));
}

int Close_console(Console *console, const char *program) {
    if (console->state == CONSOLE_ENDED && console->at_terminal) {
        Put_output("\n", 1);
    }
    // The output that was made goes out before the reason it stops is told,
    // and while the editor still holds the terminal in its modes: with flow
    // control given back, a Ctrl-S typed meanwhile would stop it halfway.
    int write_error = console->state == CONSOLE_WRITE_FAILED ? console->error : Flush_output();
    if (console->editing) {
        Close_line_editor();
        console->editing = false;
    }
    // All was sent before the read, so after a read of the terminal failed
    // (a hang-up) only the editor's last drawing was left, for the terminal
    // that failed: one fault, told once, as the read's.
    if (console->state == CONSOLE_READ_FAILED && console->at_terminal) {
        write_error = 0;
    }
    int status = 0;
    if (console->state == CONSOLE_READ_FAILED) {
        Report(program, "error reading standard input", console->error);
        status = 1;
    }
    if (write_error != 0) {
        Report(program, "write error", write_error);
        status = 1;
    }
    return status;
}

int Finish_output(const char *program) {
    const int error = Flush_output();
    if (error != 0) {
        Report(program, "write error", error);
        return 1;
    }
    return 0;
}
