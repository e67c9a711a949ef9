/*
** The rectangle list's nodes: the one place that makes them and the one
** place that frees them.
*/
#pragma once

#include "rectworld.h"

// Printed, with a line break, instead of creating an eleventh rectangle.
inline constexpr char LIMIT_REACHED_MESSAGE[] =
    "\nLimit of 10 rectangles reached. To be able to create a new reactangle, please delete "
    "one (or more) rectangle(s)\n";

// Returns the new head: a node with the command's x, y, l and h, an id no
// other node has, and `head` as its successor. The caller must keep the list
// below MAX_RECTANGLES. When the node cannot be allocated, prints a message
// and returns `head` unchanged. The list owns the node; free it with Free_rect.
Rect *Add_rect(Rect *head, const Coordinate *command);

// Frees `node` and returns the node that followed it.
Rect *Free_rect(Rect *node);

// Frees every node of the list; returns null, the empty list.
Rect *Free_all_rect(Rect *head);
