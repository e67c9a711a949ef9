/*
** A faulty command checker for the self-test to catch: it accepts every
** line. Linked with --wrap, so the self-test's calls reach it, not the real one.
*/
#include "rectworld.h"

// The self-test's Command_verify(char *, Coordinate *), by its linker name.
extern "C" int __wrap__Z14Command_verifyPcP10Coordinate(char *line, Coordinate *command);

extern "C" int __wrap__Z14Command_verifyPcP10Coordinate(char *, Coordinate *) {
    return 0;
}
