/*
** The world's rules and its picture: the overlap test, gravity, moves and
** deletions, one whole turn of a command, and the matrix that is printed.
** Gravity and moves call aux's contact warnings, which call Valid_action
** back: the one deliberate circle between modules.
*/
#pragma once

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

// How the picture is drawn. Off a terminal it is always the plain, wide
// form, byte for byte; at a terminal it may be adapted to the person.
struct Picture_style {
    // Terminal attributes on the same characters: borders bold, each
    // rectangle's inside and label in its id's colour, empty cells dim, and
    // a reset at the end of every line.
    bool colours = false;
    // Each cell as its one character, without the space after it, for a
    // window narrower than the wide form.
    bool narrow = false;
    // For reading coordinates off the screen: each row's number before it,
    // and under the floor the columns' numbers, tens above units.
    bool row_numbers = false;
    bool column_ruler = false;
    // How many cells of each row are shown, from the left: fewer than all
    // only in a window too narrow even for the narrow form, where a line
    // under the picture says how many are hidden.
    int shown_columns = WORLD_COLUMNS;
};

// The columns of a line of the wide picture: every cell a character and a space.
inline constexpr int WIDE_PICTURE_COLUMNS = 2 * WORLD_COLUMNS;

// The columns a row's number takes before the row: two digits and a space.
inline constexpr int ROW_NUMBER_COLUMNS = 3;

// Returns the style for a person at a window `columns` wide (0 when it is not
// known: the widest form), with colours or not: the rulers, the widest form
// that fits, the row numbers where they fit beside it, and cut rows in a
// window narrower than the world.
Picture_style Style_for_window(int columns, bool colours);

// Makes `style` how Draw_matrix draws from now on; plain and wide at the start.
void Set_picture_style(Picture_style style);

// Prints the matrix on standard output, top row first, as one piece of the
// output. The picture is put together in a file-scope block, so this is not
// reentrant. A turn draws through the matrix only in a style other than the
// plain one, or for a list it cannot keep as a shape.
void Draw_matrix(const Matrix *matrix);

// Plays one accepted command: applies it to the list (with its refusals),
// lets the world settle, and prints the picture. Returns the new head. A
// command that changes nothing prints the picture of the turn before again
// without looking at the list, so between two turns the list may change only
// through them, or Forget_played_world must be called.
Rect *Apply_command(Rect *head, const Coordinate *command, Matrix *matrix);

// Makes the next turn draw its picture from the list it is given, whatever
// turn came before: for a caller that changed the list, or changed lists,
// between two turns.
void Forget_played_world();
