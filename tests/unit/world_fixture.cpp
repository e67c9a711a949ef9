/*
** The unit tests' world fixture and picture helpers.
*/
#include "world_fixture.h"

#include "aux.h"
#include "capture.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"

// Test worlds are built here with the program's own list code, outside any turn, so construction
// and Place both call Forget_played_world to make the next turn look at the list afresh.
World::World() {
    Forget_played_world();
}

World::~World() {
    list = Free_all_rect(list);
}

Rect *World::Place(std::int32_t x, std::int32_t y, std::int32_t l, std::int32_t h,
                   std::int32_t id) {
    const Coordinate creation{ACTION_CREATE, x, y, l, h, 0};
    Rect *added = Add_rect(list, &creation);
    // Add_rect puts the new node in front, so an unchanged head means nothing was added.
    EXPECT_NE(added, list) << "the fixture could not allocate a rectangle";
    list = added;
    list->id = id;
    Forget_played_world();
    return list;
}

Rect *World::Find(std::int32_t id) const {
    for (Rect *r = list; r != nullptr; r = r->next) {
        if (r->id == id) {
            return r;
        }
    }
    return nullptr;
}

std::string World::Ids() const {
    std::string ids;
    for (const Rect *r = list; r != nullptr; r = r->next) {
        // One character per id, which is a digit only for ids 0 to 9.
        ids += static_cast<char>('0' + r->id);
    }
    return ids;
}

std::string Picture_of(const Rect *list) {
    Matrix matrix;
    Initialize_matrix(&matrix);
    Update_matrix(&matrix, list);
    return Output_of([&] { Draw_matrix(&matrix); });
}

std::string Picture_row(const std::string &picture, int y) {
    const std::size_t line = 1 + 2 * WORLD_COLUMNS;
    // The top row is printed first and a line break leads each row: with 25 rows of 161
    // characters, row 1 starts at 24 * 161 + 1 = 3865.
    return picture.substr(static_cast<std::size_t>(WORLD_ROWS - y) * line + 1, line - 1);
}
