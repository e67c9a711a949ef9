/*
** The terminal window's size, read in one place for the picture, the help,
** the screen and the line editor, with the one size taken where a terminal
** does not say.
*/
#pragma once

struct Window {
    int rows;
    int columns;
};

// The size most terminals open at, taken where the window does not say.
inline constexpr Window DEFAULT_WINDOW = {24, 80};

// Returns the size of the window of the terminal at `fd`: 0 rows and 0
// columns where `fd` is no terminal or the terminal does not say (a size of
// 0 by 0 included).
Window Window_size(int fd);
