/*
** The console: blocks read from standard input with the system's read(),
** the flush before every wait, and the report of a fault of either stream.
*/
#include "console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

void Open_console(Console *console, int fd) {
    console->fd = fd;
    console->next = console->block;
    console->end = console->block;
    console->state = CONSOLE_OPEN;
    console->error = 0;
}

void Console_from_text(Console *console, const char *text, std::size_t size) {
    Open_console(console, -1);
    console->next = text;
    console->end = text + size;
}

void Console_prompt(Console *, const char *prompt) {
    std::fputs(prompt, stdout);
}

// Notes that standard output failed, keeping the reason of the first failure.
static void Output_failed(Console *console, int error) {
    if (console->state != CONSOLE_WRITE_FAILED) {
        console->state = CONSOLE_WRITE_FAILED;
        console->error = error != 0 ? error : EIO;
    }
}

bool Console_usable(Console *console) {
    const bool usable = console->state == CONSOLE_OPEN || console->state == CONSOLE_ENDED;
    if (usable && std::ferror(stdout)) {
        Output_failed(console, errno);
        return false;
    }
    return usable;
}

int Console_refill(Console *console) {
    if (console->state != CONSOLE_OPEN || console->fd < 0) {
        // The end is final: a terminal's Ctrl-D is not read past.
        if (console->state == CONSOLE_OPEN) {
            console->state = CONSOLE_ENDED;
        }
        return EOF;
    }
    // About to wait for input: what was printed must be seen first.
    if (std::fflush(stdout) != 0) {
        Output_failed(console, errno);
        return EOF;
    }
    ssize_t got;
    do {
        got = read(console->fd, console->block, sizeof console->block);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        console->state = got == 0 ? CONSOLE_ENDED : CONSOLE_READ_FAILED;
        console->error = got == 0 ? 0 : errno;
        return EOF;
    }
    console->next = console->block;
    console->end = console->block + got;
    return static_cast<unsigned char>(*console->next++);
}

static void Report(const char *program, const char *what, int error) {
    std::fprintf(stderr, "%s: %s: %s\n", program, what, std::strerror(error));
}

// Flushes standard output; returns the reason it failed at some point, or 0.
static int Flush_output() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

int Close_console(Console *console, const char *program) {
    // The output that was made goes out before the reason it stops is told.
    int write_error = console->state == CONSOLE_WRITE_FAILED ? console->error : Flush_output();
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
