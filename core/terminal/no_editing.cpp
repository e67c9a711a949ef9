/*
** The line editor of a build without readline: it never opens, and the
** console reads lines plainly.
*/
#include "line_editor.h"

#include <cerrno>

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

void Set_line_draw_again(void (*)(void *), void *) {}

void Set_line_dim_hints(bool) {}

void Set_line_words(const Line_words *) {}

void Set_line_screen(const Event_receiver *) {}

void Set_line_pointer_answerer(const Pointer_answerer *) {}

void Redraw_line_plainly() {}

void Hold_stops() {}

void Let_stops_in() {}

void Hold_until_the_next_key() {}

void Set_line_screen_exit(const char *, std::size_t) {}

bool Line_screen_given_back() {
    return false;
}

const char *Line_terminal_string(const char *) {
    return nullptr;
}

const char *Line_terminal_goto(const char *, int, int) {
    return nullptr;
}

const char *Line_editor_told() {
    return nullptr;
}

bool Line_editor_in_front() {
    return true;
}
