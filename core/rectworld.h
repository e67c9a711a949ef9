/*
** The shared records and constants of the rectangle world: the parsed
** command, the rectangle node, the picture matrix and its cell codes.
*/
#pragma once

#include <cstdint>

inline constexpr std::int32_t WORLD_COLUMNS = 80;
inline constexpr std::int32_t WORLD_ROWS = 25;
// Equal to the number of single-digit ids, so a full list uses every id once.
inline constexpr std::int32_t MAX_RECTANGLES = 10;
inline constexpr std::int32_t MIN_SIDE = 3;
// The farthest a move goes: its distance is written with at most two digits.
inline constexpr std::int32_t MAX_DISTANCE = 99;
// No rectangle has this id: it stands for one that is not on the list yet,
// and it is the only skip id that makes Valid_action print its refusal.
inline constexpr std::int32_t NEW_RECT_ID = -10;

// The action of a command, the letter of its word: the first letter of
// "create" and "delete", the fifth of "moveright" and "moveleft".
inline constexpr char ACTION_CREATE = 'c';
inline constexpr char ACTION_DELETE = 'd';
inline constexpr char ACTION_MOVE_RIGHT = 'r';
inline constexpr char ACTION_MOVE_LEFT = 'l';

inline constexpr std::int32_t CELL_EMPTY = -2;
inline constexpr std::int32_t CELL_BORDER = -1;
// A label cell holds the id plus this offset; an inner cell holds the id.
inline constexpr std::int32_t LABEL_OFFSET = 10;

// One command, or a probe area. Coordinates are 1-based; y = 1 is the floor.
struct Coordinate {
    char action; // one of the ACTION_ letters
    std::int32_t x;
    std::int32_t y;
    std::int32_t l; // length in columns; 0 for moves
    std::int32_t h; // height in rows; 0 for moves
    std::int32_t p; // columns to move; 0 for a creation
};

// A rectangle covering columns x..x+l-1 and rows y..y+h-1, and a node of
// the rectangle list (newest first, at most MAX_RECTANGLES, unique ids).
struct Rect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t l;
    std::int32_t h;
    std::int32_t id;
    Rect *next;
};

// cells[y - 1][x - 1]: row 0 is the floor, row WORLD_ROWS - 1 the top.
struct Matrix {
    std::int32_t cells[WORLD_ROWS][WORLD_COLUMNS];
};

// What the code relies on between the constants.
static_assert(MAX_RECTANGLES <= 10, "an id is one digit in the picture");
static_assert(LABEL_OFFSET >= MAX_RECTANGLES, "label cells and inner cells never share a value");
static_assert(CELL_EMPTY < 0 && CELL_BORDER < 0, "cells of rectangles are their ids, from 0 up");
static_assert(NEW_RECT_ID < 0 || NEW_RECT_ID >= MAX_RECTANGLES,
              "no rectangle has the new one's id");
static_assert(MIN_SIDE >= 3, "every rectangle has an inner cell for its label");
static_assert(MAX_RECTANGLES <= 32, "the ids in use fit a bit set of an unsigned");
