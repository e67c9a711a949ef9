/*
** The fixed clock's setting: a stand-in for the wall clock that test
** programs and benchmarks link in its place, so that ids repeat.
*/
#pragma once

#include <cstdint>

// What Wall_clock_seconds returns where the fixed clock is linked; 0 unless set.
extern std::int64_t fixed_clock_seconds;
