/*
** Fuzz target: arbitrary bytes as standard input through the real read,
** apply, settle and draw loop, with allocations failing where the input
** says, the world's rules checked after every command, and every node freed.
*/
#include "aux.h"
#include "command_reader.h"
#include "console.h"
#include "draw_rectangle.h"
#include "fuzz_target.h"
#include "save_rectangle_coordinates.h"
#include "test_seams.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void Require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "the world breaks a rule: %s\n", what);
        std::abort();
    }
}

// The world's rules, checked on a grid of its own rather than with the
// program's overlap formula, so that a fault the two shared would still
// show: every cell is painted by at most one rectangle, and every rectangle
// stands on the floor or on a cell of another one.
static void Check_world(const Rect *list) {
    static constexpr std::int32_t NOBODY = -1;
    std::int32_t painter[WORLD_ROWS][WORLD_COLUMNS];
    for (auto &row : painter) {
        for (std::int32_t &cell : row) {
            cell = NOBODY;
        }
    }
    int count = 0;
    unsigned ids = 0;
    for (const Rect *r = list; r != nullptr; r = r->next) {
        ++count;
        Require(count <= MAX_RECTANGLES, "at most 10 rectangles");
        Require(r->id >= 0 && r->id <= 9, "ids 0 to 9");
        Require(((ids >> r->id) & 1u) == 0, "unique ids");
        ids |= 1u << r->id;
        Require(r->l >= MIN_SIDE && r->h >= MIN_SIDE, "sides of at least 3");
        Require(r->x >= 1 && r->x + r->l - 1 <= WORLD_COLUMNS, "inside the world's columns");
        Require(r->y >= 1 && r->y + r->h - 1 <= WORLD_ROWS, "inside the world's rows");
        for (std::int32_t row = r->y - 1; row < r->y - 1 + r->h; ++row) {
            for (std::int32_t column = r->x - 1; column < r->x - 1 + r->l; ++column) {
                Require(painter[row][column] == NOBODY, "no cell belongs to two rectangles");
                painter[row][column] = r->id;
            }
        }
    }
    for (const Rect *r = list; r != nullptr; r = r->next) {
        bool rests = r->y == 1;
        for (std::int32_t column = r->x - 1; !rests && column < r->x - 1 + r->l; ++column) {
            rests = painter[r->y - 2][column] != NOBODY;
        }
        Require(rests, "every rectangle rests");
    }
}

// The first byte of an input chooses the allocation that fails (its low
// seven bits; 0 fails none) and whether every later one fails too (its high
// bit); the rest is standard input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    long failing = 0;
    bool and_later = false;
    if (size > 0) {
        failing = data[0] & 0x7f;
        and_later = (data[0] & 0x80) != 0;
        ++data;
        --size;
    }
    Fail_allocations(failing, and_later);
    static Console input;
    Console_from_text(&input, reinterpret_cast<const char *>(data), size);
    Coordinate command{};
    Rect *list = nullptr;
    Matrix matrix;
    // A new world, whatever the input before left.
    Forget_played_world();
    while (Read_commands(&input, &command) == 1) {
        list = Apply_command(list, &command, &matrix);
        Check_world(list);
    }
    list = Free_all_rect(list);
    Fail_allocations(0, false);
    return 0;
}
