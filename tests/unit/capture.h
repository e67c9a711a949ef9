/*
** Capturing what a piece of code prints, for the unit tests, with the
** texts the program prints in more than one place.
*/
#pragma once

#include "expected_texts.h"

#include <functional>
#include <string>

// Runs `body` and returns everything it printed on standard output.
std::string Output_of(const std::function<void()> &body);
