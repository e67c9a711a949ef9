/*
** The preview of the line being typed, before Enter: what the line would
** do, tried against the world, and how the screen shows it (the world after
** it, the cell its x,y names, its words, the looks of the line).
*/
#pragma once

#include "grid.h"
#include "log.h"
#include "rectworld.h"
#include "trial.h"

#include <cstddef>
#include <cstdint>

// The line last tried and its trial, the world after it, the cell its x,y
// names, and what it says on the row above the line.
struct Preview {
    bool shown;
    char line[TRIAL_LINE_SIZE];
    std::size_t size;
    Trial trial;
    Matrix after;
    bool marked[WORLD_ROWS][WORLD_COLUMNS]; // the cells the line would change
    std::int32_t new_label;                 // the label cell of a rectangle the line creates, or -1
    int named_id;                           // a rectangle the hint names, in the way, or -1
    bool cell_named;
    int x;
    int y;
    Screen_line hint;
};

// Tries the `size` bytes at `text` (null: no line, as in a search) against
// the world of the list `head`. Returns whether what the preview shows has
// changed, so that the screen paints it; a line as it was tried last
// changes nothing.
bool Preview_line(Preview *preview, const char *text, std::size_t size, const Rect *head);

// Takes the preview off; returns whether one was shown.
bool Clear_preview(Preview *preview);

// Makes *cell and *look, the world's cell at column x + 1 and row y, what
// the preview shows there: where the line would change the world, the world
// after it in reverse video (each rectangle it places, moves or lets fall
// whole, where it will be; what a delete removes; what is left empty), and
// the cell that the line's x,y names.
void Preview_cell(const Preview *preview, int x, int y, std::int32_t *cell, Look *look);

// The character that shows `cell`: '?' for the label of a rectangle the
// line would create, whose id is drawn only when it is made.
char Preview_character(const Preview *preview, std::int32_t cell);

// Puts in `looks` what each of the `size` characters of the line wants:
// its command word bold when it is one; for a line refused whatever follows,
// a word that begins no command, and the field the refusal is about, in the
// refusal's colour. A line that can still become accepted has no red.
void Looks_of_the_line(const Preview *preview, const char *text, std::size_t size, Look *looks);
