/*
** A small world for the unit tests: rectangles placed with chosen ids
** through the program's own Add_rect, freed when the test ends.
*/
#pragma once

#include "rectworld.h"

#include <gtest/gtest.h>

#include <string>

class World : public testing::Test {
  protected:
    // A new list for the turns, whatever list the test before played.
    World();
    ~World() override;

    // Adds a rectangle at the head of the list, as a creation does, and gives
    // it `id`; the next turn looks at the list again.
    Rect *Place(std::int32_t x, std::int32_t y, std::int32_t l, std::int32_t h, std::int32_t id);

    // The rectangle with `id`, or null.
    Rect *Find(std::int32_t id) const;

    // The ids of the list, head first, as digits.
    std::string Ids() const;

    Rect *list = nullptr;
};

// The picture that Draw_matrix prints for `list`.
std::string Picture_of(const Rect *list);

// Line y (1 is the floor) of a printed picture, without its line break.
std::string Picture_row(const std::string &picture, int y);
