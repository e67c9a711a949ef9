/*
** White space as the program sees it, in one place for the line reader, the
** number reader and the editor's history, which all skip or test it alike.
*/
#pragma once

// Whether `c` is white space as the C library's isspace sees it in the C
// locale: a space, a tab, a line break, a vertical tab, a form feed, a CR.
inline bool Is_space(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
