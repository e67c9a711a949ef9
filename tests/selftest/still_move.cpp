/*
** A faulty move for the self-test to catch: it moves nothing and says
** nothing. Linked with --wrap, so the self-test's calls reach it, not the real one.
*/
#include "rectworld.h"

// The self-test's Move_rectangle(Rect *, const Coordinate *), by its linker name.
extern "C" void __wrap__Z14Move_rectangleP4RectPK10Coordinate(Rect *head,
                                                              const Coordinate *command);

extern "C" void __wrap__Z14Move_rectangleP4RectPK10Coordinate(Rect *, const Coordinate *) {}
