/*
** The heap, plainly. This file defines nothing else: a program that links
** its own Allocate, Reallocate and Release never pulls this one in.
*/
#include "allocation.h"

#include <cstdlib>

// Failures counted for Failed_allocations; a size of 0 never fails.
static long failures = 0;

void *Allocate(std::size_t size) {
    void *block = std::malloc(size);
    failures += block == nullptr && size > 0 ? 1 : 0;
    return block;
}

void *Reallocate(void *block, std::size_t size) {
    void *grown = std::realloc(block, size);
    failures += grown == nullptr && size > 0 ? 1 : 0;
    return grown;
}

long Failed_allocations() {
    return failures;
}

void Release(void *block) {
    std::free(block);
}
