/*
** The entry point every fuzz target defines, called by libFuzzer's driver
** in the fuzz build and by the replay main in a test build.
*/
#pragma once

#include <cstddef>
#include <cstdint>

// Runs one input of `size` bytes at `data` through the target. Returns 0;
// a broken rule aborts the program.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
