/*
** The world's rules: the overlap test, gravity, moves and deletions, one
** whole turn of a command, and the matrix that is printed (picture.h).
** Gravity and moves call aux's contact warnings, which call Valid_action
** back, and a creation's Add_rect calls aux's Random_id: the circle of the
** world's three modules (see aux.h).
*/
#pragma once

#include "picture.h"
#include "rectworld.h"

// Returns 1 when the area at (x, y) of height h and length l overlaps a
// rectangle of the list whose id is not `skip_id`, else 0. Only with skip_id
// NEW_RECT_ID does it also print its refusal. Note: height before length.
int Valid_action(const Rect *head, std::int32_t x, std::int32_t y, std::int32_t h, std::int32_t l,
                 std::int32_t skip_id);

// Lets every rectangle fall, in the list's order and pass after pass, until
// none can, each where falling a row at a time would stop it, printing the
// contact warnings of each one as it lands. Returns 0.
int Update_rect(Rect *head);

// Moves the rectangle containing the command's point by its p columns, to
// the right for ACTION_MOVE_RIGHT and to the left for ACTION_MOVE_LEFT, when the destination is
// inside the world and free; otherwise prints why not.
void Move_rectangle(Rect *head, const Coordinate *command);

// Deletes the rectangle containing the command's point and returns the new
// head; prints "Rectangle not found" and returns `head` when none does.
Rect *Delete_rectangle(Rect *head, const Coordinate *command);

// Writes every rectangle of the list into the matrix, over what it holds.
void Update_matrix(Matrix *matrix, const Rect *head);

// Prints the matrix on standard output, top row first, as one piece of the
// output, in the picture's style (picture.h). A turn draws through the
// matrix only in a style other than the plain one, or for a list it cannot
// keep as a shape.
void Draw_matrix(const Matrix *matrix);

// Plays one accepted command without drawing it: applies it to the list
// (with its refusals and warnings) and lets the world settle. Returns the
// new head; *changed says whether the world changed.
Rect *Play_command(Rect *head, const Coordinate *command, bool *changed);

// Plays one accepted command: applies it to the list (with its refusals),
// lets the world settle, and prints the picture. Returns the new head. A
// command that changes nothing prints the picture of the turn before again
// without looking at the list, so between two turns the list may change only
// through them, or Forget_played_world must be called.
Rect *Apply_command(Rect *head, const Coordinate *command, Matrix *matrix);
