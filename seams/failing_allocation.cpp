/*
** The program's allocations counted, and failed where a test asks for it:
** RECTWORLD_FAIL_AT=k (with RECTWORLD_FAIL_FROM=1, every one from the k-th
** on), RECTWORLD_FAIL_ABOVE=n (every one of more than n bytes, as memory
** that cannot be had for a large block), or Fail_allocations.
** RECTWORLD_REPORT_ALLOCATIONS prints the count at exit.
*/
#include "allocation.h"
#include "test_seams.h"

#include <cstdio>
#include <cstdlib>

long allocations = 0;

static long fail_first = -1; // -1: not read from the environment yet
static bool fail_later = false;
static std::size_t fail_above = 0; // 0: no bound

void Fail_allocations(long first, bool and_later) {
    allocations = 0;
    fail_first = first;
    fail_later = and_later;
}

static void Report_allocations() {
    std::fprintf(stderr, "allocations: %ld\n", allocations);
}

static void Read_environment() {
    const char *at = std::getenv("RECTWORLD_FAIL_AT");
    const char *from = std::getenv("RECTWORLD_FAIL_FROM");
    fail_first = at != nullptr ? std::atol(at) : 0;
    fail_later = from != nullptr && from[0] == '1';
    const char *above = std::getenv("RECTWORLD_FAIL_ABOVE");
    fail_above = above != nullptr ? std::strtoul(above, nullptr, 10) : 0;
    if (std::getenv("RECTWORLD_REPORT_ALLOCATIONS") != nullptr) {
        std::atexit(Report_allocations);
    }
}

// Whether the next allocation, of `size` bytes, is to fail.
static bool Next_fails(std::size_t size) {
    if (fail_first < 0) {
        Read_environment();
    }
    const long number = ++allocations;
    return (fail_first > 0 && (number == fail_first || (fail_later && number > fail_first))) ||
           (fail_above > 0 && size > fail_above);
}

void *Allocate(std::size_t size) {
    if (Next_fails(size)) {
        return nullptr;
    }
    return std::malloc(size);
}

void *Reallocate(void *block, std::size_t size) {
    if (Next_fails(size)) {
        return nullptr;
    }
    return std::realloc(block, size);
}

void Release(void *block) {
    std::free(block);
}
