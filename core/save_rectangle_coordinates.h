/*
** The heap records: the rectangle list's nodes and a program's command
** record, each with the one place that makes it and the one that frees it.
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

// Returns a copy of the list `head`, in its order, ids and all, which the
// caller owns (free it with Free_all_rect); a trial plays a turn on it. When
// a node cannot be had, sets *failed and returns null, nothing kept.
Rect *Copy_rect_list(const Rect *head, bool *failed);

// Frees `node` and returns the node that followed it.
Rect *Free_rect(Rect *node);

// Frees every node of the list; returns null, the empty list.
Rect *Free_all_rect(Rect *head);

// Returns a zeroed command record, owned by the caller; free it with
// Free_command_record. When it cannot be allocated, prints "Error,
// insuficient memory (coordinate)" and returns null: the program then ends.
Coordinate *New_command_record();

// Frees a record from New_command_record.
void Free_command_record(Coordinate *record);
