/*
** Helpers shared by the world model, the picture and the command reader:
** ids and counts, the hit tests, contact warnings, and console line input.
** The world's three modules call each other, the one deliberate circle
** between modules: the contact warnings here ask draw_rectangle's
** Valid_action, gravity there calls them back, and the turn's creation calls
** save_rectangle_coordinates' Add_rect, which draws its id with Random_id.
*/
#pragma once

#include "rectworld.h"

#include <cstddef>

// Whether `rect` shares at least one cell with the area at (x, y), l columns
// long and h rows high; touching along a side or at a corner is no overlap.
// The four tests are taken together, without a branch between them: in a
// walk over the list each comes out either way, and would be guessed wrong
// often, while the walk's one branch on the answer, nearly always no, is not.
inline bool Overlaps(const Rect *rect, std::int32_t x, std::int32_t y, std::int32_t l,
                     std::int32_t h) {
    return (rect->x < x + l) & (x < rect->x + rect->l) & (rect->y < y + h) &
           (y < rect->y + rect->h);
}

// Modes of Is_there_a_rectangle.
inline constexpr int POINT_TEST = 0;
inline constexpr int AREA_TEST = 1;

// Returns an id from 0 to 9 that no node of the list has. The list must hold
// fewer than MAX_RECTANGLES nodes, or no such id exists and the search would
// never end (asserted).
// Reseeds the generator from the wall clock on every call.
std::int32_t Random_id(const Rect *head);

// Returns the number of nodes of the list (0 for null).
std::int32_t Rectangle_len(const Rect *head);

// Returns the rectangle of the list `head` that holds the cell x,y (its
// border included), or null; the list keeps it. Rectangles never overlap, so
// at most one does: the one hit test of a cell, for a move, a delete and the
// screen's pointer alike.
Rect *Rectangle_at(Rect *head, std::int32_t x, std::int32_t y);

// Returns 0 when `rect` contains the point (x, y) of `area` (mode POINT_TEST,
// border cells included) or overlaps its area (any other mode); 1 otherwise.
// Inline, for the hit tests run over the whole list in every move and delete.
inline int Is_there_a_rectangle(const Rect *rect, const Coordinate *area, int mode) {
    // A point is the area of one cell.
    const bool hit = mode == POINT_TEST ? Overlaps(rect, area->x, area->y, 1, 1)
                                        : Overlaps(rect, area->x, area->y, area->l, area->h);
    return hit ? 0 : 1;
}

// If `rect` rests (on the floor or on another rectangle of `world`), prints a
// warning for each neighbour touching its left or right side and returns how
// many; otherwise returns 0 and prints nothing. Prints a message and returns 0
// when its probe cannot be allocated.
int Collision_warning(const Rect *world, const Rect *rect);

// Prints a warning for each rectangle of `world` touching the left or right
// side of `rect`, in list order, and returns how many, without asking whether
// `rect` rests. Prints a message and returns 0 when a probe cannot be allocated.
int Collision_detection(const Rect *world, const Rect *rect);

// Makes every cell CELL_EMPTY.
void Initialize_matrix(Matrix *matrix);

// Only a pointer to the console passes here; console.h is below this module.
struct Console;

inline constexpr std::size_t LINE_BUFFER_SIZE = 64;

// A line of input. It lives in `first` until a line outgrows that; then `text`
// points to a heap block that Free_line_buffer releases. Do not copy one.
struct Line_buffer {
    char *text;
    std::size_t capacity;
    char first[LINE_BUFFER_SIZE];
};

// Makes `line` an empty line held in its own storage.
void Init_line_buffer(Line_buffer *line);

// Releases the heap block of `line`, if it has one, and makes it empty again.
void Free_line_buffer(Line_buffer *line);

// Skips white space (blank lines included), then reads one whole line into
// `line`, without its line break, the carriage return before it, or anything
// from a NUL byte on. Returns 1 for a line; 0 when the input has ended or
// failed (the console's state says which); a line cut short by a failure is
// dropped. A line that cannot be held prints a message and reads as empty.
int Get_str_input(Console *input, Line_buffer *line);

// Lowers the ASCII capitals of the text in place; every other byte is kept.
void Str_to_lower(char *text);

// Prints the help text.
void Print_commands();
