/*
** The trial of a turn against the turn itself: for random worlds and random
** lines (accepted and refused, every command), the trial's verdict, world
** and messages are the real turn's on a copy, and the trial prints nothing
** and leaves the world as it was. A trial that cannot get memory is silent.
*/
#include "capture.h"
#include "random_line.h"
#include "test_seams.h"
#include "world_fixture.h"

#include "allocation.h"
#include "aux.h"
#include "command_reader.h"
#include "console.h"
#include "draw_rectangle.h"
#include "expected_prompt.h"
#include "output.h"
#include "picture.h"
#include "save_rectangle_coordinates.h"
#include "trial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the records kept say, as a pipe would get them.
std::string Said_bytes(const Said_kept &said) {
    std::string bytes;
    for (int at = 0; at < said.count; ++at) {
        bytes += Kept_text(said, at);
    }
    return bytes;
}

// A rectangle as the tests compare it.
std::string Shape(const Rect &r) {
    return std::to_string(r.id) + "@" + std::to_string(r.x) + "," + std::to_string(r.y) + "+" +
           std::to_string(r.l) + "," + std::to_string(r.h);
}

// The list's rectangles, head first.
std::string Shapes(const Rect *head) {
    std::string shapes;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        shapes += Shape(*r) + " ";
    }
    return shapes;
}

// The real turn on a copy of `head`: the reader's loop reads the line as
// the whole input, and the turn plays what it accepts. Its verdict, its
// world after and what it said, the prompts left out.
struct Real_turn {
    Trial_verdict verdict = TRIAL_NOTHING;
    std::string world;
    std::string said;
};

Real_turn Play_for_real(const std::string &line, const Rect *head) {
    Real_turn real;
    Rect *copy = nullptr;
    Rect **last = &copy;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        // The program's own allocation: the turn frees and makes nodes too.
        auto *node = static_cast<Rect *>(Allocate(sizeof(Rect)));
        *node = *r;
        node->next = nullptr;
        *last = node;
        last = &node->next;
    }
    static Console console;
    Console_from_text(&console, line.data(), line.size());
    int new_id = -1;
    real.said = Output_of([&] {
        Coordinate command{};
        if (Read_commands(&console, &command) != 1) {
            return;
        }
        real.verdict = TRIAL_PLAYED;
        const Rect *before = copy;
        bool changed = false;
        copy = Play_command(copy, &command, &changed);
        if (command.action == ACTION_CREATE && copy != before) {
            new_id = copy->id;
            copy->id = NEW_RECT_ID; // the id a trial does not draw
        }
    });
    // A trial's warnings name the rectangle it creates '?', as its ghost.
    if (new_id >= 0) {
        const std::string id = std::to_string(new_id);
        for (const auto &[from, to] : std::initializer_list<std::pair<std::string, std::string>>{
                 {"rectangle " + id + " is", "rectangle ? is"},
                 {"the " + id + " on", "the ? on"}}) {
            for (std::size_t at; (at = real.said.find(from)) != std::string::npos;) {
                real.said.replace(at, from.size(), to);
            }
        }
    }
    for (std::size_t at; (at = real.said.find(PROMPT)) != std::string::npos;) {
        real.said.erase(at, PROMPT.size());
    }
    // The reader answers help itself, and a trial shows nothing for it.
    if (real.said.rfind("\nList of commands:\n", 0) == 0) {
        real.said.clear();
    }
    if (real.verdict == TRIAL_NOTHING && !real.said.empty()) {
        real.verdict = TRIAL_REFUSED;
    }
    real.world = Shapes(copy);
    Free_all_rect(copy);
    return real;
}

class Trials : public World {};

TEST_F(Trials, PlayAsTheTurnItselfAndLeaveEverythingAsItWas) {
    std::mt19937 random(20261225);
    int played = 0;
    int refused = 0;
    for (int world = 0; world < 300; ++world) {
        Free_all_rect(list);
        list = nullptr;
        Forget_played_world();
        // A world made by turns, as a session makes it.
        for (int turn = 0; turn < 12; ++turn) {
            const std::string line = Random_line(random);
            Coordinate command{};
            std::vector<char> buffer(line.begin(), line.end());
            buffer.push_back('\0');
            Output_of([&] {
                Str_to_lower(buffer.data());
                if (Command_verify(buffer.data(), &command) == 0 && command.action != '\0' &&
                    std::strcmp(buffer.data(), "exit") != 0 &&
                    std::strcmp(buffer.data(), "help") != 0) {
                    Matrix matrix;
                    list = Apply_command(list, &command, &matrix);
                }
            });
        }
        for (int probe = 0; probe < 10; ++probe) {
            const std::string line = Random_line(random);
            const std::string world_before = Shapes(list);
            Trial trial;
            const std::string printed =
                Output_of([&] { Try_line(line.data(), line.size(), list, &trial); });
            EXPECT_EQ(printed, "") << line;
            EXPECT_EQ(Shapes(list), world_before) << line;
            const Real_turn real = Play_for_real(line, list);
            ASSERT_EQ(trial.verdict, real.verdict) << line << " in " << world_before;
            EXPECT_EQ(Said_bytes(trial.said), real.said) << line;
            if (trial.verdict == TRIAL_PLAYED) {
                std::string after;
                for (int at = 0; at < trial.count; ++at) {
                    after += Shape(trial.after[at]) + " ";
                }
                EXPECT_EQ(after, real.world) << line << " in " << world_before;
            }
            played += trial.verdict == TRIAL_PLAYED ? 1 : 0;
            refused += trial.verdict == TRIAL_REFUSED ? 1 : 0;
        }
    }
    // Both kinds came up often enough to mean something.
    EXPECT_GT(played, 1000);
    EXPECT_GT(refused, 300);
}

// Each allocation of a trial failing in turn: the trial is silent (no
// preview, nothing printed), and the world is as it was.
TEST_F(Trials, ThatCannotGetMemoryAreSilent) {
    Place(1, 1, 3, 3, 1);
    Place(10, 1, 5, 4, 2);
    Place(10, 5, 3, 3, 3);
    const std::string world_before = Shapes(list);
    for (const char *line :
         {"create 20,10+4,4", "moveright 10,1+30", "delete 10,2", "create 9,8+3,3"}) {
        for (long failing = 1; failing <= 12; ++failing) {
            Fail_allocations(failing, false);
            Trial trial;
            const std::string printed =
                Output_of([&] { Try_line(line, std::strlen(line), list, &trial); });
            const long allocations_made = allocations;
            Fail_allocations(0, false);
            EXPECT_EQ(printed, "") << line << ", allocation " << failing;
            EXPECT_EQ(Shapes(list), world_before);
            if (failing <= allocations_made) {
                EXPECT_EQ(trial.verdict, TRIAL_NOTHING) << line << ", allocation " << failing;
                EXPECT_EQ(trial.said.count, 0);
            }
        }
    }
}

} // namespace
