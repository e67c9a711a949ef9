/*
** The world's picture, as the turn and Draw_matrix print it: its style, the
** picture of a matrix, and the plain wide picture of the world last played,
** which a turn paints again only where the world changed.
*/
#pragma once

#include "looks.h"
#include "rectworld.h"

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

// The character that shows a cell of the matrix.
inline constexpr char Cell_character(std::int32_t cell) {
    const std::int32_t character = cell >= LABEL_OFFSET  ? '0' + (cell - LABEL_OFFSET)
                                   : cell >= 0           ? '+'
                                   : cell == CELL_BORDER ? 'X'
                                                         : '.';
    return static_cast<char>(character);
}

// The look of a cell of the matrix: borders bold, a rectangle's inside and
// label in its id's colour, empty cells dim.
inline constexpr Look Look_of_cell(std::int32_t cell) {
    if (cell >= LABEL_OFFSET) {
        return static_cast<Look>(LOOK_ID + (cell - LABEL_OFFSET));
    }
    if (cell >= 0) {
        return static_cast<Look>(LOOK_ID + cell);
    }
    return cell == CELL_BORDER ? LOOK_BORDER : LOOK_DIM;
}
static_assert(MAX_RECTANGLES <= LOOK_REFUSAL - LOOK_ID, "every id has a look of its own");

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

// The row of a rectangle's label (1, the floor, up), whose bottom row is `y`
// and height `h`: its top-left inner cell is at that row and column x + 1.
// Every side is at least 3, so the cell is inside.
inline constexpr std::int32_t Label_row(std::int32_t y, std::int32_t h) {
    return y + h - 2;
}

// Returns whether the style set is the plain wide one, which pipes and files get.
bool Picture_is_plain();

// Prints the picture of the matrix in the style set, as one piece of the
// output. It is put together in a block of the module's own, so this is not
// reentrant.
void Print_matrix_picture(const Matrix *matrix);

// Prints the plain picture of the list `head`, painting again only the rows
// that changed since the last one printed this way, or, when the turn
// `changed` nothing, the last one as it is. Returns false, having printed
// nothing, for a list that cannot be recorded as a shape (an id out of range
// or held twice).
bool Print_played_picture(const Rect *head, bool changed);

// Makes the next turn draw its picture from the list it is given, whatever
// turn came before: for a caller that changed the list, or changed lists,
// between two turns.
void Forget_played_world();
