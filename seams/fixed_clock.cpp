/*
** A clock that stands still, so that rectangle ids come out the same on
** every run of a test program.
*/
#include "fixed_clock.h"
#include "wall_clock.h"

std::int64_t fixed_clock_seconds = 0;

std::int64_t Wall_clock_seconds() {
    return fixed_clock_seconds;
}
