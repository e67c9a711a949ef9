/*
** The strings of a terminal of the ANSI kind, as the grid's writer takes
** them, for the tests that read what it writes: the cursor's move, the
** scroll region, and lines put in or taken out (all 0-based, written
** 1-based). Each returns a buffer of its own, good until its next call.
*/
#pragma once

#include <cstdio>

inline const char *Move(int row, int column) {
    static char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", row + 1, column + 1);
    return move;
}

inline const char *Region(int first, int last) {
    static char region[32];
    std::snprintf(region, sizeof region, "\033[%d;%dr", first + 1, last + 1);
    return region;
}

inline const char *Insert_lines(int count) {
    static char insert[32];
    std::snprintf(insert, sizeof insert, "\033[%dL", count);
    return insert;
}

inline const char *Delete_lines(int count) {
    static char remove[32];
    std::snprintf(remove, sizeof remove, "\033[%dM", count);
    return remove;
}
