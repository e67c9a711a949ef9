/*
** The paints against a terminal: random turns, lines typed, hints, pages
** and resizes on a scene, each drawn and written as the difference from
** the grid before, into a small terminal of the test's own that reads the
** writer's bytes (cursor moves, clears, attributes, characters) as an ANSI
** terminal does. After every step the terminal must show what a whole
** paint would: the cells wanted, each in its look. A row that something
** else wrote on is filled with junk and forgotten, so that a row taken as
** known when it is not shows.
** RECTWORLD_PAINT_FUZZ_SECONDS says how long (3 by default), from a seed
** printed, or RECTWORLD_PAINT_FUZZ_SEED.
*/
#include "scene.h"

#include "random_line.h"

#include "looks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A terminal of the ANSI kind, as far as the writer uses it.
struct Terminal {
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;
    int row = 0;
    int column = 0;
    Look look = LOOK_PLAIN;
    std::string fault;

    // A new window, cleared, as the screen clears it for a resize.
    void Resize(int new_rows, int new_columns) {
        rows = new_rows;
        columns = new_columns;
        cells.assign(static_cast<std::size_t>(rows * columns), Cell{' ', LOOK_PLAIN});
    }

    // A row that something else wrote on (readline's scroll, say).
    void Spoil(int r, std::mt19937 &random) {
        for (int c = 0; c < columns; ++c) {
            At(r, c) = Cell{static_cast<char>('!' + random() % 90), LOOK_REFUSAL};
        }
    }

    Cell &At(int r, int c) {
        return cells[static_cast<std::size_t>(r * columns + c)];
    }

    // Reads the bytes a paint wrote.
    void Read(const std::string &bytes) {
        for (std::size_t at = 0; at < bytes.size() && fault.empty();) {
            if (bytes[at] != '\033') {
                if (row < 0 || row >= rows || column < 0 || column >= columns) {
                    fault = "a character outside the window";
                    return;
                }
                At(row, column) = Cell{bytes[at], look};
                ++column; // the writer moves before it writes past the edge
                ++at;
                continue;
            }
            if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
                fault = "an escape that is no CSI";
                return;
            }
            std::size_t end = at + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) {
                ++end;
            }
            if (end >= bytes.size()) {
                fault = "a sequence cut short";
                return;
            }
            const std::string parameters = bytes.substr(at + 2, end - at - 2);
            switch (bytes[end]) {
            case 'H': {
                int r = 1;
                int c = 1;
                std::sscanf(parameters.c_str(), "%d;%d", &r, &c);
                row = r - 1;
                column = c - 1;
                break;
            }
            case 'K':
                for (int c = column; c < columns; ++c) {
                    At(row, c) = Cell{' ', LOOK_PLAIN};
                }
                break;
            case 'm':
                look = Look_of_sequence(parameters);
                break;
            default:
                fault = "an unknown sequence: " + parameters + bytes[end];
                return;
            }
            at = end + 1;
        }
    }

    Look Look_of_sequence(const std::string &parameters) {
        for (int at = 0; at < LOOK_COUNT; ++at) {
            const std::string row_look = LOOKS[at].after_reset;
            if (row_look == "\033[" + parameters + "m") {
                return static_cast<Look>(at);
            }
        }
        fault = "attributes of no look: " + parameters;
        return LOOK_PLAIN;
    }
};

const char *Move(int row, int column) {
    static char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", row + 1, column + 1);
    return move;
}

// Writes the grid's changes, as a paint does (every row but the line's).
std::string Paint(Grid *grid) {
    char *bytes = nullptr;
    std::size_t size = 0;
    std::FILE *out = open_memstream(&bytes, &size);
    Write_changes(grid, 0, grid->rows - 1, out);
    std::fclose(out);
    std::string written(bytes, size);
    std::free(bytes);
    return written;
}

long Setting(const char *name, long otherwise) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atol(value) : otherwise;
}

TEST(PaintFuzzer, EveryPaintLeavesTheTerminalShowingWhatAWholePaintWould) {
    const auto seed = static_cast<unsigned>(
        Setting("RECTWORLD_PAINT_FUZZ_SEED",
                std::chrono::steady_clock::now().time_since_epoch().count() % 1000000));
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::seconds(Setting("RECTWORLD_PAINT_FUZZ_SECONDS", 3));
    std::printf("paint fuzzer seed %u\n", seed);
    std::mt19937 random(seed);
    long steps = 0;
    while (std::chrono::steady_clock::now() < until) {
        Test_scene test;
        Open_test_scene(&test, true);
        test.grid.strings.move = Move;
        Terminal terminal;
        int rows = 24;
        int columns = 80;
        terminal.Resize(rows, columns);
        Draw(&test, rows, columns);
        Grid_cleared(&test.grid);
        terminal.Read(Paint(&test.grid));
        bool cleared = false;
        std::string typed;
        for (int step = 0; step < 60; ++step, ++steps) {
            switch (random() % 8) {
            case 0:
            case 1:
                Play(&test, Random_line(random));
                typed.clear();
                break;
            case 2:
            case 3:
                typed = Random_line(random).substr(0, 1 + random() % 16);
                break;
            case 4: {
                rows = 1 + static_cast<int>(random() % 70);
                columns = 10 + static_cast<int>(random() % 250);
                terminal.Resize(rows, columns);
                cleared = true;
                break;
            }
            case 5:
                Page_the_view(&test.scene, rows, columns, random() % 2 == 0 ? 1 : -1);
                break;
            case 6: {
                test.scene.hint.size = 0;
                Look look = LOOK_PLAIN;
                const char hint[] = "(to leave: exit, Ctrl-D, or Ctrl-C again)";
                Add_to_line(&test.scene.hint, hint, hint + sizeof hint - 1, &look);
                test.scene.hint_shown = true;
                break;
            }
            default:
                if (rows >= 2 && random() % 2 == 0) {
                    const int spoilt = static_cast<int>(random() % static_cast<unsigned>(rows - 1));
                    terminal.Spoil(spoilt, random);
                    Forget_row(&test.grid, spoilt);
                }
                test.scene.hint_shown = false;
                break;
            }
            Draw(&test, rows, columns, typed);
            if (cleared) {
                Grid_cleared(&test.grid);
                cleared = false;
            }
            terminal.Read(Paint(&test.grid));
            ASSERT_EQ(terminal.fault, "") << "seed " << seed << ", step " << step;
            for (int r = 0; r + 1 < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const Cell wanted = test.grid.wanted[static_cast<std::size_t>(r * columns + c)];
                    const Cell shown = terminal.At(r, c);
                    // Looks with the same attributes look alike.
                    const bool alike =
                        std::strcmp(Look_attributes(wanted.look), Look_attributes(shown.look)) == 0;
                    ASSERT_TRUE(wanted.character == shown.character && alike)
                        << "seed " << seed << ", step " << step << ": row " << r << ", column " << c
                        << " shows '" << shown.character << "' in look " << int(shown.look)
                        << ", not '" << wanted.character << "' in look " << int(wanted.look) << " ("
                        << columns << "x" << rows << ")";
                }
            }
        }
        Close_test_scene(&test);
    }
    std::printf("paint fuzzer: %ld steps\n", steps);
    EXPECT_GT(steps, 0);
}

} // namespace
