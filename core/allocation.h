/*
** The one way the program takes memory from the heap and gives it back, kept
** in a source of its own so that a test build can link a failing one instead.
*/
#pragma once

#include <cstddef>

// Returns a block of `size` bytes, owned by the caller, or null when the
// memory cannot be had. Give it back with Release.
void *Allocate(std::size_t size);

// Returns `block` (from Allocate or Reallocate) grown or shrunk to `size`
// bytes, its contents kept, or null with `block` untouched and still owned.
void *Reallocate(void *block, std::size_t size);

// Gives back a block from Allocate or Reallocate; null is ignored.
void Release(void *block);
