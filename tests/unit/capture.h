/*
** Helpers shared by the unit tests: capturing what a piece of code prints,
** and the texts the program prints in more than one place.
*/
#pragma once

#include <functional>
#include <string>

// Runs `body` and returns everything it printed on standard output.
std::string Output_of(const std::function<void()> &body);

// The help text, as printed after "List of commands:" and after an unknown command.
extern const std::string HELP_TEXT;

// The prompt, as printed before every line is read.
extern const std::string PROMPT;
