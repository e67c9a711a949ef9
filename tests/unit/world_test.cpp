/*
** The world model: the rectangle list and its ids, the overlap and hit
** tests, gravity and contact warnings, moves and deletions.
*/
#include "aux.h"
#include "capture.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"
#include "test_seams.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// ---- The rectangle list ----

// One suite for the list; its fixture's world is empty unless a test places rectangles.
using RectangleList = World;

TEST_F(RectangleList, EmptyListsAreAccepted) {
    EXPECT_EQ(Rectangle_len(nullptr), 0);
    EXPECT_EQ(Free_all_rect(nullptr), nullptr);
}

TEST_F(RectangleList, NewNodesGoInFrontWithTheCommandsValues) {
    const Coordinate first{ACTION_CREATE, 1, 2, 3, 4, 0};
    const Coordinate second{ACTION_CREATE, 10, 11, 5, 6, 0};
    list = Add_rect(nullptr, &first);
    Rect *old_head = list;
    list = Add_rect(list, &second);
    EXPECT_EQ(list->next, old_head);
    EXPECT_EQ(old_head->next, nullptr);
    EXPECT_EQ(list->x, 10);
    EXPECT_EQ(list->y, 11);
    EXPECT_EQ(list->l, 5);
    EXPECT_EQ(list->h, 6);
    EXPECT_NE(list->id, old_head->id);
    EXPECT_EQ(Rectangle_len(list), 2);
    EXPECT_EQ(Free_rect(list), old_head);
    list = nullptr;
    EXPECT_EQ(Free_all_rect(old_head), nullptr);
}

TEST_F(RectangleList, TenCreationsUseEveryIdOnceForAnyClock) {
    for (std::int64_t seconds : {0LL, 1LL, 59LL, 1798200000LL, -5LL}) {
        fixed_clock_seconds = seconds;
        const Coordinate creation{ACTION_CREATE, 1, 1, 3, 3, 0};
        for (int i = 0; i < MAX_RECTANGLES; ++i) {
            list = Add_rect(list, &creation);
        }
        std::set<int> ids;
        for (const Rect *r = list; r != nullptr; r = r->next) {
            ids.insert(r->id);
        }
        EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << seconds;
        list = Free_all_rect(list);
    }
    fixed_clock_seconds = 0;
}

TEST_F(RectangleList, EveryIdCanBeDrawnFirst) {
    std::set<int> ids;
    for (std::int64_t seconds = 0; seconds < 200; ++seconds) {
        fixed_clock_seconds = seconds;
        ids.insert(Random_id(nullptr));
    }
    fixed_clock_seconds = 0;
    EXPECT_EQ(ids.size(), 10u);
}

TEST_F(RectangleList, TheEleventhCreationIsRefusedAndChangesNothing) {
    for (int i = 0; i < MAX_RECTANGLES; ++i) {
        Place(1 + 8 * i, 1, 3, 3, i);
    }
    const Coordinate eleventh{ACTION_CREATE, 1, 10, 3, 3, 0};
    Matrix matrix;
    const std::string output = Output_of([&] { list = Apply_command(list, &eleventh, &matrix); });
    EXPECT_EQ(output.substr(0, LIMIT_REACHED.size()), LIMIT_REACHED);
    EXPECT_EQ(output.size(), LIMIT_REACHED.size() + 25 * 161); // then the world, drawn as it was
    EXPECT_EQ(Ids(), "9876543210");
}

TEST_F(RectangleList, AFreedIdIsDrawnAgain) {
    for (int i = 0; i < MAX_RECTANGLES; ++i) {
        Place(1 + 8 * i, 1, 3, 3, i);
    }
    const Coordinate point{ACTION_DELETE, 33, 2, 0, 0, 0}; // inside the rectangle with id 4
    list = Delete_rectangle(list, &point);
    EXPECT_EQ(Ids(), "987653210");
    EXPECT_EQ(Random_id(list), 4);
}

// ---- Overlap and hit tests ----

using OverlapWorld = World;

TEST_F(OverlapWorld, AnAreaSharingOneCellOverlaps) {
    Place(1, 1, 12, 5, 1);
    struct Case {
        std::int32_t x, y, l, h;
        int taken;
    };
    const Case cases[] = {
        {8, 3, 12, 5, 1},  {12, 5, 12, 5, 1}, // one shared cell, column 12 of row 5
        {13, 1, 3, 3, 0},  {1, 6, 3, 3, 0},   // touching a side is allowed
        {13, 6, 3, 3, 0},                     // and touching a corner
        {0, 0, 80, 25, 1}, {5, 2, 3, 3, 1},   // around it, inside it
    };
    for (const Case &c : cases) {
        const std::string output = Output_of(
            [&] { EXPECT_EQ(Valid_action(list, c.x, c.y, c.h, c.l, NEW_RECT_ID), c.taken); });
        EXPECT_EQ(output, c.taken ? OVERLAP : "") << c.x << ',' << c.y;
        const Coordinate area{ACTION_CREATE, c.x, c.y, c.l, c.h, 0};
        EXPECT_EQ(Is_there_a_rectangle(list, &area, AREA_TEST), c.taken ? 0 : 1);
    }
}

TEST_F(OverlapWorld, HeightComesBeforeLength) {
    Place(1, 10, 3, 3, 1);
    // Length 3, height 20 from row 1 reaches the rectangle; length 20, height 3 does not.
    EXPECT_EQ(Valid_action(list, 1, 1, 20, 3, 5), 1);
    EXPECT_EQ(Valid_action(list, 1, 1, 3, 20, 5), 0);
}

TEST_F(OverlapWorld, TheSkippedRectangleNeverCountsAndNothingIsPrinted) {
    Place(1, 1, 3, 3, 1);
    Place(4, 1, 3, 3, 2);
    std::string output = Output_of([&] {
        EXPECT_EQ(Valid_action(list, 1, 1, 3, 3, 1), 0);
        EXPECT_EQ(Valid_action(list, 2, 1, 3, 3, 1), 1); // overlaps 2 too
    });
    EXPECT_EQ(output, "");
    output = Output_of([&] { EXPECT_EQ(Valid_action(nullptr, 1, 1, 3, 3, NEW_RECT_ID), 0); });
    EXPECT_EQ(output, "");
}

TEST_F(OverlapWorld, ThePointTestIncludesBorderCells) {
    const Rect *r = Place(4, 2, 3, 5, 1);
    struct Case {
        std::int32_t x, y;
        int answer; // 0 for yes
    };
    const Case cases[] = {{4, 2, 0}, {6, 6, 0}, {5, 4, 0}, {7, 2, 1},
                          {4, 7, 1}, {3, 2, 1}, {4, 1, 1}};
    for (const Case &c : cases) {
        const Coordinate point{ACTION_DELETE, c.x, c.y, 0, 0, 0};
        EXPECT_EQ(Is_there_a_rectangle(r, &point, POINT_TEST), c.answer) << c.x << ',' << c.y;
    }
}

// ---- Gravity and contact warnings ----

using GravityWorld = World;

TEST_F(GravityWorld, ARectangleFallsToTheFloorSilently) {
    Place(5, 5, 4, 3, 1);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Update_rect(list), 0); }), "");
    EXPECT_EQ(Find(1)->y, 1);
}

TEST_F(GravityWorld, ARectangleLandingOnOneThatHasNotFallenFallsFurtherLater) {
    Place(1, 10, 3, 3, 1); // older, lower
    Place(2, 20, 3, 4, 2); // newer, first in the pass
    Place(20, 5, 3, 3, 3); // already above the floor elsewhere
    Update_rect(list);
    EXPECT_EQ(Find(1)->y, 1);
    EXPECT_EQ(Find(2)->y, 4);
    EXPECT_EQ(Find(3)->y, 1);
}

// No command makes a list of overlapping rectangles; gravity still stops
// each where falling a row at a time would: here, where it is.
TEST_F(GravityWorld, OverlappingRectanglesHoldEachOtherWhereTheyAre) {
    Place(1, 5, 4, 4, 1);
    Place(2, 7, 4, 4, 2);
    Update_rect(list);
    EXPECT_EQ(Find(1)->y, 5);
    EXPECT_EQ(Find(2)->y, 7);
}

TEST_F(GravityWorld, AResterAboveAWiderRectangleStaysOnIt) {
    Place(1, 1, 10, 3, 1);
    Place(4, 12, 3, 3, 2);
    EXPECT_EQ(Output_of([&] { Update_rect(list); }), "");
    EXPECT_EQ(Find(2)->y, 4);
}

TEST_F(GravityWorld, WarnsOnceWhenItLandsBesideANeighbour) {
    Place(1, 1, 3, 3, 1);
    Rect *b = Place(4, 6, 3, 3, 2);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, b), 0); }), "");
    EXPECT_EQ(Output_of([&] { Update_rect(list); }), Warning(2, 1, "left"));
}

TEST_F(GravityWorld, PassingANeighbourInMidAirPrintsNothingUntilItRests) {
    Place(1, 1, 3, 20, 1);
    Place(4, 20, 3, 3, 2);
    EXPECT_EQ(Output_of([&] { Update_rect(list); }), Warning(2, 1, "left"));
}

TEST_F(GravityWorld, ACreationOnTheFloorBesideAnotherWarnsAtOnceAndNotAgain) {
    Place(1, 1, 3, 3, 1);
    Rect *b = Place(4, 1, 3, 3, 2);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, b), 1); }), Warning(2, 1, "left"));
    EXPECT_EQ(Output_of([&] { Update_rect(list); }), "");
}

TEST_F(GravityWorld, BothNeighboursAreReportedNewerFirstWhicheverSide) {
    struct Case {
        std::int32_t older_x, newer_x;
        std::string expected;
    };
    const Case cases[] = {
        {1, 7, Warning(3, 2, "right") + Warning(3, 1, "left")},
        {7, 1, Warning(3, 2, "left") + Warning(3, 1, "right")},
    };
    for (const Case &c : cases) {
        list = Free_all_rect(list);
        Place(c.older_x, 1, 3, 3, 1);
        Place(c.newer_x, 1, 3, 3, 2);
        Place(4, 15, 3, 3, 3);
        EXPECT_EQ(Output_of([&] { Update_rect(list); }), c.expected);
    }
}

// A neighbour one column away, on either side, is no contact.
TEST_F(GravityWorld, ANeighbourOneColumnAwayIsNoContact) {
    Place(1, 1, 3, 3, 1);
    Place(9, 1, 3, 3, 2);
    Rect *between = Place(5, 1, 3, 3, 3); // columns 5-7: 4 and 8 are empty
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, between), 0); }), "");
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_detection(list, between), 0); }), "");
}

TEST_F(GravityWorld, ACornerOrAStackIsNoContact) {
    Place(1, 1, 3, 3, 1);             // meets 3 only at a corner
    Place(4, 1, 3, 3, 2);             // beside 1, under 3
    Rect *top = Place(4, 4, 3, 3, 3); // rests on 2
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, top), 0); }), "");
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_detection(list, Find(2)), 1); }),
              Warning(2, 1, "left"));
}

TEST_F(GravityWorld, ContactDetectionDoesNotAskWhetherTheRectangleRests) {
    Place(1, 1, 3, 10, 1);
    Rect *floating = Place(4, 5, 3, 3, 2);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, floating), 0); }), "");
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_detection(list, floating), 1); }),
              Warning(2, 1, "left"));
}

// ---- Moves ----

// A at (1,1), 3 by 3, id 1; B at (4,1), 3 wide and 5 high, id 2, the head.
class MoveWorld : public World {
  protected:
    void SetUp() override {
        a = Place(1, 1, 3, 3, 1);
        b = Place(4, 1, 3, 5, 2);
    }
    std::string Move(char action, std::int32_t x, std::int32_t y, std::int32_t p) {
        const Coordinate command{action, x, y, 0, 0, p};
        return Output_of([&] { Move_rectangle(list, &command); });
    }
    Rect *a = nullptr;
    Rect *b = nullptr;
};

TEST_F(MoveWorld, RefusesADestinationThatIsTakenOrOutside) {
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 1, 1, 1), Refused_move(1, 1, "right"));
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 1, 1, 1), Refused_move(1, 1, "left"));
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 4, 1, 1), Refused_move(2, 1, "left"));
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 4, 1, 2), "");
    EXPECT_EQ(b->x, 6);
    EXPECT_EQ(a->x, 1);
}

TEST_F(MoveWorld, PassesOverANeighbourAndWarnsWhereItStops) {
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 1, 1, 6), Warning(1, 2, "left"));
    EXPECT_EQ(a->x, 7);
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 9, 3, 6),
              Warning(1, 2, "right")); // back again, from its top-right cell
    EXPECT_EQ(a->x, 1);
}

TEST_F(MoveWorld, StopsAtTheEdgesOfTheWorld) {
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 4, 5, 74), ""); // right border reaches column 80
    EXPECT_EQ(b->x, 78);
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 80, 1, 1), Refused_move(2, 1, "right"));
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 3, 3, 1), Refused_move(1, 1, "left"));
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 78, 1, 77), Refused_move(2, 77, "left")); // would cover A
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 78, 1, 74), Warning(2, 1, "left"));
    EXPECT_EQ(b->x, 4);
}

TEST_F(MoveWorld, APointInNoRectangleMovesNothing) {
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 7, 1, 1), NOT_FOUND);
    EXPECT_EQ(Move(ACTION_MOVE_LEFT, 1, 4, 1), NOT_FOUND);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(b->x, 4);
}

TEST_F(MoveWorld, AMoveKeepsTheRowsAndGravityTakesOver) {
    Rect *top = Place(1, 4, 3, 3, 3);                // stands on A
    EXPECT_EQ(Move(ACTION_MOVE_RIGHT, 2, 5, 9), ""); // not resting at its new place: no warning yet
    EXPECT_EQ(top->x, 10);
    EXPECT_EQ(top->y, 4);
    EXPECT_EQ(Output_of([&] { Update_rect(list); }), "");
    EXPECT_EQ(top->y, 1);
}

// ---- Deletions ----

using DeleteWorld = World;

TEST_F(DeleteWorld, RemovesTheRectangleContainingThePoint) {
    Place(1, 1, 3, 3, 1);
    Place(5, 1, 3, 3, 2);
    Place(9, 1, 3, 3, 3);
    struct Case {
        std::int32_t x, y;
        std::string ids_left;
        std::string output;
    };
    const Case cases[] = {
        {4, 1, "321", NOT_FOUND}, {7, 3, "31", ""}, // a middle node
        {9, 1, "1", ""},                            // the head
        {3, 3, "", ""},                             // the last one
        {1, 1, "", NOT_FOUND},                      // an empty world
    };
    for (const Case &c : cases) {
        const Coordinate point{ACTION_DELETE, c.x, c.y, 0, 0, 0};
        EXPECT_EQ(Output_of([&] { list = Delete_rectangle(list, &point); }), c.output);
        EXPECT_EQ(Ids(), c.ids_left) << c.x << ',' << c.y;
    }
    EXPECT_EQ(list, nullptr);
}

TEST_F(DeleteWorld, TheRectangleAboveFallsInTheSameTurn) {
    Place(1, 1, 5, 3, 1);
    Place(2, 4, 3, 3, 2);
    const Coordinate point{ACTION_DELETE, 1, 1, 0, 0, 0};
    Matrix matrix;
    Output_of([&] { list = Apply_command(list, &point, &matrix); });
    EXPECT_EQ(Ids(), "2");
    EXPECT_EQ(list->y, 1);
}

// ---- Gravity within a turn ----

using TurnWorld = World;

// Taking the foot from under a stack of four, by a deletion or a move, lets
// the whole stack come down in the same turn, in whatever order the list
// holds its levels: bottom up, top down, or mixed so that a level falls in a
// later pass than the one under it and before the one on it.
TEST_F(TurnWorld, AStackComesDownWholeWhenItsFootGoes) {
    for (const char action : {ACTION_DELETE, ACTION_MOVE_RIGHT}) {
        for (const char *order : {"1234", "4321", "3241"}) { // levels, head first
            list = Free_all_rect(list);
            Rect *stack[4];
            for (int i = 3; i >= 0; --i) { // each placed at the head
                const int level = order[i] - '1';
                stack[level] = Place(1, 1 + 3 * level, 3, 3, level + 1);
            }
            const Coordinate command{action, 1, 1, 0, 0, 10};
            Matrix matrix;
            Output_of([&] { list = Apply_command(list, &command, &matrix); });
            for (int level = 1; level < 4; ++level) {
                EXPECT_EQ(stack[level]->y, 1 + 3 * (level - 1)) << action << order << level;
            }
        }
    }
}

// A rectangle on one that moves a little still stands on it at its new place,
// then falls when it falls, also when the list holds it first.
TEST_F(TurnWorld, ARectangleOnAMovedOneComesDownWithIt) {
    Place(1, 1, 3, 3, 1);                // under the left end of the one moved
    Rect *moved = Place(1, 4, 5, 3, 2);  // columns 1 to 5
    Rect *on_top = Place(2, 7, 3, 3, 3); // columns 2 to 4, first in the list
    const Coordinate command{ACTION_MOVE_RIGHT, 1, 4, 0, 0, 3}; // to columns 4 to 8
    Matrix matrix;
    Output_of([&] { list = Apply_command(list, &command, &matrix); });
    EXPECT_EQ(moved->y, 1);
    EXPECT_EQ(on_top->y, 4);
}

} // namespace
