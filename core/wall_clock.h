/*
** The wall clock, kept in a source of its own so that a test build can link
** a fixed clock in its place and get repeatable rectangle ids.
*/
#pragma once

#include <cstdint>

// Returns the current calendar time in whole seconds.
std::int64_t Wall_clock_seconds();
