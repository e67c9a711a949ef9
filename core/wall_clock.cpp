/*
** The real clock. This file defines nothing else: a program that links its
** own Wall_clock_seconds ahead of the library never pulls this one in.
*/
#include "wall_clock.h"

#include <ctime>

std::int64_t Wall_clock_seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}
