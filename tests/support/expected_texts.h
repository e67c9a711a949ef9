/*
** The texts the program prints, written out once for the tests that compare
** against them: the prompt (from prompt.txt), the help text, every refusal,
** warning and allocation message. Copies, never taken from the program.
*/
#pragma once

// The prompt, as printed before every line is read: made from prompt.txt.
#include "expected_prompt.h"

#include <string>

// Each text stands whole on a line of its own, as it is printed, so that a
// search for a message finds it here.
// clang-format off

// The prompt's last line, which a terminal shows before what is typed.
inline const std::string PROMPT_LAST_LINE = PROMPT.substr(PROMPT.rfind('\n') + 1);

// The help text, as printed after "List of commands:" and after an unknown command.
inline const std::string HELP_TEXT =
    "(x,y >=1, x <= 80 and y <= 25)\n"
    "-> create x,y+l,h - Creates a rectangle where (x,y) are the coordinates of the bottom-left corner, and (l,h) are the length and height, respectively.\n"
    "-> moveright x,y+p - Moves the rectangle located at coordinates (x,y) to the right by p positions.\n"
    "-> moveleft x,y+p - Moves the rectangle containing the point (x,y) to the left by p positions.\n"
    "-> delete x,y - Delete the rectangle containning the point (x,y).\n"
    "-> exit\n"
    "-> help\n";

// ---- The command reader's refusals ----
inline const std::string INVALID_INPUT = "\nInvalid input, heres a list of all valid commands\n" + HELP_TEXT;
inline const std::string MISSING_COORDINATES = "\nInvalid, missing coordinates\n";
inline const std::string PLUS_SIGNS = "\nInvalid number of \"+\" signals\n";
inline const std::string MORE_ARGUMENTS = "\nCommand invalid, more arguments than necessary\n";
inline const std::string BAD_X = "\nInvalid \"x\" coordinate, notice that 1 <= x <= 80\n";
inline const std::string MISSING_Y = "\nInvalid, missing \"y\" value\n";
inline const std::string BAD_Y = "\nInvalid \"y\" coordinate, notice that 1 <= y <= 25\n";
inline const std::string MORE_ELEMENTS = "\nInvalid coordinate format, more elements than the necessary\n";
inline const std::string BAD_L = "\nInvalid, the \"l\" value must be a number greater than 2\n";
inline const std::string TOO_LONG = "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of x and l - 1 must be lower than 81\n";
inline const std::string MISSING_H = "\nInvalid, missing h value\n";
inline const std::string BAD_H = "\nInvalid, the \"h\" value must be a number greater than 2\n";
inline const std::string TOO_HIGH = "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of y and h - 1 must be lower than 26\n";
inline const std::string SURPLUS = "\nInvalid, more arguments than the necessary. When creating please insert only \"x,y+l,h\", when moving, only \"x,y+p\"\n";
inline const std::string BAD_P = "\nInvalid, the \"p\" value while moving must be a number greater than 1\n";

// ---- The world's refusals and warnings ----
inline const std::string OVERLAP = "\nInvalid coordinates, there's a rectangle in the desired area\n";
inline const std::string NOT_FOUND = "\nRectangle not found\n";

inline std::string Warning(int id, int other, const char *side) {
    return "-> Warning, the rectangle " + std::to_string(id) + " is now colliding with the " +
           std::to_string(other) + " on the " + side + "\n";
}

inline std::string Refused_move(int id, int p, const char *side) {
    return "\nIt's not possible to move the rectangle " + std::to_string(id) + ", " +
           std::to_string(p) + " positions to the " + side + "\n";
}
inline const std::string LIMIT_REACHED = "\nLimit of 10 rectangles reached. To be able to create a new reactangle, please delete one (or more) rectangle(s)\n";

// A message's words, its line breaks around them left out: what a screen
// shows of it on a row, and what a test that waits for it looks for.
inline std::string Words(const std::string &message) {
    const std::size_t start = message.find_first_not_of('\n');
    const std::size_t end = message.find_last_not_of('\n');
    return start == std::string::npos ? "" : message.substr(start, end - start + 1);
}

// ---- What is printed when memory cannot be had ----
inline const std::string NO_COMMAND_RECORD = "Error, insuficient memory (coordinate)";
inline const std::string NO_RECTANGLE = "\nError memory allocation, rectangle\n";
inline const std::string NO_COLLISION_PROBE = "Error, insuficient memory (coordinate collision_warning)";
inline const std::string NO_RIGHT_PROBE = "Error, insuficient memory (collision_dection1)";
inline const std::string NO_LEFT_PROBE = "Error, insuficient memory (collision_dection2)";
inline const std::string NO_LINE_ROOM = "\nError, insuficient memory (command line)\n";
inline const std::string NO_ARGUMENT_COPY = "\nError, insuficient memory (argument copy)\n";
// clang-format on
