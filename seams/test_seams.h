/*
** The link seams' controls, for the programs that link them: the fixed
** clock's settable value, and allocations counted and failed on request.
*/
#pragma once

#include "fixed_clock.h"

// Allocations (Allocate and Reallocate calls: every Coordinate, Rect and
// probe, line buffers and argument copies that grow, the self-test's line
// buffer) made so far.
extern long allocations;

// Makes the allocation numbered `first` (counting from 1 from now on) fail,
// and with `and_later` every one after it too. 0 fails none.
void Fail_allocations(long first, bool and_later);
