/*
** Micro-benchmarks of the per-command hot paths: whole turns (a command that
** changes nothing, a move, a creation that falls), drawing the matrix,
** settling a full world, reading well-formed and refused lines, and the
** trial of a line that the screen's preview makes at every key. What
** they print is meant for /dev/null; the results go to --benchmark_out.
*/
#include "aux.h"
#include "command_reader.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"
#include "trial.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Ten rectangles resting side by side and stacked, as a busy world looks.
Rect *Full_world() {
    Rect *list = nullptr;
    for (std::int32_t i = 0; i < MAX_RECTANGLES; ++i) {
        const Coordinate c{ACTION_CREATE, 1 + 8 * (i % 5), 1 + 6 * (i / 5), 6, 5, 0};
        list = Add_rect(list, &c);
    }
    // Made by hand, not by turns: the first turn looks at it.
    Forget_played_world();
    return list;
}

// Draws the same matrix again and again. A turn no longer draws through the
// matrix for pipes and files (see the turns below); the self-test does.
void BM_Draw_matrix_unchanged(benchmark::State &state) {
    Rect *list = Full_world();
    Matrix matrix;
    Initialize_matrix(&matrix);
    Update_matrix(&matrix, list);
    for (auto _ : state) {
        Draw_matrix(&matrix);
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Draw_matrix_unchanged);

// Draws two worlds by turns that differ in every row: the worst case.
void BM_Draw_matrix_every_row_changed(benchmark::State &state) {
    Matrix matrices[2];
    for (std::int32_t i = 0; i < 2; ++i) {
        const Coordinate tall{ACTION_CREATE, 1 + 10 * i, 1, 5, WORLD_ROWS, 0};
        Rect *list = Add_rect(nullptr, &tall);
        Initialize_matrix(&matrices[i]);
        Update_matrix(&matrices[i], list);
        Free_all_rect(list);
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        Draw_matrix(&matrices[turn ^= 1]);
    }
}
BENCHMARK(BM_Draw_matrix_every_row_changed);

void BM_Update_matrix(benchmark::State &state) {
    Rect *list = Full_world();
    Matrix matrix;
    for (auto _ : state) {
        Initialize_matrix(&matrix);
        Update_matrix(&matrix, list);
        benchmark::DoNotOptimize(matrix);
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Update_matrix);

void BM_Update_rect_full_world(benchmark::State &state) {
    Rect *list = Full_world();
    for (auto _ : state) {
        Update_rect(list); // everything already rests: the common case after a command
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Update_rect_full_world);

// A turn that changes nothing (no rectangle at the point to delete): the
// picture of an unchanged world.
void BM_Turn_that_changes_nothing(benchmark::State &state) {
    Rect *list = Full_world();
    Matrix matrix;
    const Coordinate miss{ACTION_DELETE, 80, 25, 0, 0, 0};
    for (auto _ : state) {
        list = Apply_command(list, &miss, &matrix);
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Turn_that_changes_nothing);

// A rectangle of a full world moved right and back by turns.
void BM_Turn_that_moves(benchmark::State &state) {
    Rect *list = Full_world();
    Matrix matrix;
    const Coordinate moves[] = {{ACTION_MOVE_RIGHT, 33, 7, 0, 0, 2},
                                {ACTION_MOVE_LEFT, 35, 7, 0, 0, 2}};
    std::size_t turn = 0;
    for (auto _ : state) {
        list = Apply_command(list, &moves[turn ^= 1], &matrix);
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Turn_that_moves);

// A creation high up that falls to the floor, then its deletion: two turns.
void BM_Turns_creation_that_falls_and_deletion(benchmark::State &state) {
    Rect *list = nullptr;
    Forget_played_world();
    Matrix matrix;
    const Coordinate creation{ACTION_CREATE, 40, 20, 5, 4, 0};
    const Coordinate deletion{ACTION_DELETE, 40, 1, 0, 0, 0};
    for (auto _ : state) {
        list = Apply_command(list, &creation, &matrix);
        list = Apply_command(list, &deletion, &matrix);
    }
    Free_all_rect(list);
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Turns_creation_that_falls_and_deletion);

// Reads each of four lines in turn, refused ones printing their refusals.
void Verify_lines(benchmark::State &state, const char *const (&lines)[4]) {
    char line[32];
    Coordinate command{};
    for (auto _ : state) {
        for (const char *text : lines) {
            std::memcpy(line, text, std::strlen(text) + 1);
            benchmark::DoNotOptimize(Command_verify(line, &command));
        }
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_Command_verify(benchmark::State &state) {
    static const char *const WELL_FORMED[] = {"create 10,5+4,3", "moveright 12,2+7", "delete 40,1",
                                              "create 79,1+3,3"};
    Verify_lines(state, WELL_FORMED);
}
BENCHMARK(BM_Command_verify);

void BM_Command_verify_refused(benchmark::State &state) {
    static const char *const REFUSED[] = {"create 0,1+3,3", "moveright 12,2+07", "delete 40",
                                          "create 1,1+3"};
    Verify_lines(state, REFUSED);
}
BENCHMARK(BM_Command_verify_refused);

// The trial of a line as the screen's preview makes it at every key, in a
// full world: a creation that lands, a move, and a refused line.
void BM_Trial_of_a_line(benchmark::State &state) {
    static const char *const LINES[] = {"create 30,20+4,3", "moveright 1,1+20", "delete 9,1",
                                        "create 0,1+3,3"};
    // One rectangle short of the limit, so that a creation lands.
    Rect *list = Free_rect(Full_world());
    Trial trial;
    std::size_t at = 0;
    for (auto _ : state) {
        const char *line = LINES[at++ % std::size(LINES)];
        Try_line(line, std::strlen(line), list, &trial);
        benchmark::DoNotOptimize(trial.verdict);
    }
    Free_all_rect(list);
}
BENCHMARK(BM_Trial_of_a_line);

} // namespace
