/*
** Fuzz target: arbitrary bytes as standard input through the real read,
** apply, settle and draw loop, with the world's invariants checked after
** every command. The leak checker sees that every node is freed at the end.
*/
#include "aux.h"
#include "command_reader.h"
#include "console.h"
#include "draw_rectangle.h"
#include "fuzz_target.h"
#include "save_rectangle_coordinates.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void Require(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "the world breaks a rule: %s\n", what);
        std::abort();
    }
}

static bool Overlap(const Rect *a, const Rect *b) {
    return a->x < b->x + b->l && b->x < a->x + a->l && a->y < b->y + b->h && b->y < a->y + a->h;
}

static void Check_world(const Rect *list) {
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
        bool rests = r->y == 1;
        for (const Rect *other = list; other != nullptr; other = other->next) {
            if (other == r) {
                continue;
            }
            Require(!Overlap(r, other), "no two rectangles overlap");
            const Rect below{r->x, r->y - 1, r->l, r->h, r->id, nullptr};
            rests = rests || Overlap(&below, other);
        }
        Require(rests, "every rectangle rests");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Console input;
    Console_from_text(&input, reinterpret_cast<const char *>(data), size);
    Coordinate command{};
    Rect *list = nullptr;
    Matrix matrix;
    while (Read_commands(&input, &command) == 1) {
        list = Apply_command(list, &command, &matrix);
        Check_world(list);
    }
    list = Free_all_rect(list);
    return 0;
}
