/*
** The heap, plainly. This file defines nothing else: a program that links
** its own Allocate, Reallocate and Release never pulls this one in.
*/
#include "allocation.h"

#include <cstdlib>

void *Allocate(std::size_t size) {
    return std::malloc(size);
}

void *Reallocate(void *block, std::size_t size) {
    return std::realloc(block, size);
}

void Release(void *block) {
    std::free(block);
}
