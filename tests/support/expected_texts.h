/*
** Texts the program prints in many places, written out once for the tests
** that compare against them: the prompt (from prompt.txt) and the help text.
*/
#pragma once

// The prompt, as printed before every line is read: made from prompt.txt.
#include "expected_prompt.h"

#include <string>

// The help text, as printed after "List of commands:" and after an unknown command.
inline const std::string HELP_TEXT =
    "(x,y >=1, x <= 80 and y <= 25)\n"
    "-> create x,y+l,h - Creates a rectangle where (x,y) are the coordinates of the bottom-left "
    "corner, and (l,h) are the length and height, respectively.\n"
    "-> moveright x,y+p - Moves the rectangle located at coordinates (x,y) to the right by p "
    "positions.\n"
    "-> moveleft x,y+p - Moves the rectangle containing the point (x,y) to the left by p "
    "positions.\n"
    "-> delete x,y - Delete the rectangle containning the point (x,y).\n"
    "-> exit\n"
    "-> help\n";
