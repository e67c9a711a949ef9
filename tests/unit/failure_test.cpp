/*
** Allocation failures: each prints its message, the operation gives up, and
** the list, the line being read and every other allocation stay sound.
*/
#include "aux.h"
#include "capture.h"
#include "command_reader.h"
#include "console_fixture.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"
#include "test_seams.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FailingWorld : public World {
  protected:
    void TearDown() override {
        Fail_allocations(0, false);
    }
};

TEST_F(FailingWorld, ANodeThatCannotBeAllocatedLeavesTheListAsItWas) {
    Place(1, 1, 3, 3, 1);
    const Coordinate creation{ACTION_CREATE, 4, 1, 3, 3, 0};
    Matrix matrix;
    Fail_allocations(1, true);
    const std::string output = Output_of([&] { list = Apply_command(list, &creation, &matrix); });
    // No contact check runs for the rectangle that was not made; the world is drawn.
    EXPECT_EQ(output.substr(0, NO_RECTANGLE.size()), NO_RECTANGLE);
    EXPECT_EQ(output.size(), NO_RECTANGLE.size() + 25 * 161);
    EXPECT_EQ(Ids(), "1");
}

TEST_F(FailingWorld, EachProbeThatCannotBeAllocatedEndsTheContactCheck) {
    Place(1, 1, 3, 3, 1);
    Place(7, 1, 3, 3, 2);
    Rect *middle = Place(4, 1, 3, 3, 3); // neighbours on both sides
    struct Case {
        long failing; // the allocation that fails: below, right, left
        std::string output;
    };
    const Case cases[] = {
        {1, NO_COLLISION_PROBE},
        {2, NO_RIGHT_PROBE},
        {3, NO_LEFT_PROBE},
    };
    for (const Case &c : cases) {
        Fail_allocations(c.failing, false);
        EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, middle), 0); }), c.output);
    }
    Fail_allocations(0, false);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Collision_warning(list, middle), 2); }),
              Warning(3, 2, "right") + Warning(3, 1, "left"));
}

TEST_F(FailingWorld, AContactCheckAllocatesAProbeOnlyForEachTakenSide) {
    // One probe for the row below, and one for each side that a neighbour
    // takes; a free side needs none.
    Rect *alone = Place(30, 1, 3, 3, 4);
    Place(1, 1, 3, 3, 1);
    Rect *left_taken = Place(4, 1, 3, 3, 2);
    Place(8, 1, 3, 3, 5);
    Rect *both_taken = Place(11, 1, 3, 3, 3);
    Place(14, 1, 3, 3, 7);
    Rect *floating = Place(40, 9, 3, 3, 6);
    struct Case {
        const char *what;
        const Rect *rect;
        long allocations;
    };
    const Case cases[] = {
        {"both sides free", alone, 1},
        {"one side taken", left_taken, 2},
        {"both sides taken", both_taken, 3},
        {"not resting", floating, 1},
    };
    for (const Case &c : cases) {
        Fail_allocations(0, false); // counts from here
        Output_of([&] { Collision_warning(list, c.rect); });
        EXPECT_EQ(allocations, c.allocations) << c.what;
    }
}

TEST_F(FailingWorld, GravityGoesOnWithoutItsProbes) {
    Place(1, 1, 3, 3, 1);
    Place(4, 20, 3, 3, 2);
    Fail_allocations(1, true);
    const std::string output = Output_of([&] { Update_rect(list); });
    // Its contacts are checked where it comes to rest, after its fall of 19
    // rows: that one check fails, and the fall is not held up by it.
    EXPECT_EQ(output, NO_COLLISION_PROBE);
    EXPECT_EQ(Find(2)->y, 1);
}

TEST_F(FailingWorld, ALineThatCannotBeHeldReadsAsEmptyAndTheNextOneIsWhole) {
    // The first doubling of the line buffer fails, then the second one.
    const std::string input = std::string(100, 'a') + "\n" + std::string(200, 'b') + "\nnext\n";
    for (const long failing : {1L, 2L}) {
        Text_console source(input);
        Lines lines;
        Fail_allocations(failing, false);
        const std::string output = Output_of([&] { lines = Lines_from(&source.console); });
        EXPECT_EQ(output, NO_LINE_ROOM) << failing;
        const std::vector<std::string> expected =
            failing == 1 ? std::vector<std::string>{"", std::string(200, 'b'), "next"}
                         : std::vector<std::string>{std::string(100, 'a'), "", "next"};
        EXPECT_EQ(lines, expected) << failing;
    }
}

TEST_F(FailingWorld, AnArgumentWordThatCannotBeCopiedIsRefusedWithItsMessage) {
    std::string line = "create 1,1+3," + std::string(30, '0') + "3";
    Coordinate command{};
    Fail_allocations(1, false);
    EXPECT_EQ(Output_of([&] { EXPECT_EQ(Command_verify(line.data(), &command), 1); }),
              NO_ARGUMENT_COPY);
}

} // namespace
