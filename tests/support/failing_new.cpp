/*
** A nothrow operator new that counts its calls and fails the ones a test asks
** for: RECTWORLD_FAIL_AT=k (with RECTWORLD_FAIL_FROM=1, every one from the k-th
** on), or Fail_allocations. RECTWORLD_REPORT_ALLOCATIONS prints the count at exit.
*/
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <new>

long nothrow_allocations = 0;

static long fail_first = -1; // -1: not read from the environment yet
static bool fail_later = false;

void Fail_allocations(long first, bool and_later) {
    nothrow_allocations = 0;
    fail_first = first;
    fail_later = and_later;
}

static void Report_allocations() {
    std::fprintf(stderr, "allocations: %ld\n", nothrow_allocations);
}

static void Read_environment() {
    const char *at = std::getenv("RECTWORLD_FAIL_AT");
    const char *from = std::getenv("RECTWORLD_FAIL_FROM");
    fail_first = at != nullptr ? std::atol(at) : 0;
    fail_later = from != nullptr && from[0] == '1';
    if (std::getenv("RECTWORLD_REPORT_ALLOCATIONS") != nullptr) {
        std::atexit(Report_allocations);
    }
}

// Whether the next nothrow allocation is to fail.
static bool Next_fails() {
    if (fail_first < 0) {
        Read_environment();
    }
    const long number = ++nothrow_allocations;
    return fail_first > 0 && (number == fail_first || (fail_later && number > fail_first));
}

// The ordinary operator new keeps allocation and delete paired, also under
// the sanitizers; memory really running out ends the test.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return Next_fails() ? nullptr : ::operator new(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return Next_fails() ? nullptr : ::operator new[](size);
}
