/*
** The paints against a terminal: random steps on a scene, each drawn and
** written as the difference from the grid before, into a small terminal of
** the test's own that reads the writer's bytes (cursor moves, clears,
** attributes, characters, scroll regions and lines moved) as an ANSI
** terminal does. After every step the terminal must show what a whole
** paint would: the cells wanted, each in its look; the scroll region must
** be the screen's own, and the line's row, which is readline's, never
** written on. The steps are turns, lines typed (some with characters of
** several bytes, some long enough to scroll), hints, pages, resizes, stops
** in the middle of a paint, and rows that something else wrote on, filled
** with junk and forgotten, so that a row taken as known when it is not
** shows. RECTWORLD_PAINT_FUZZ_SECONDS says how long (3 by default), from a
** seed printed, or RECTWORLD_PAINT_FUZZ_SEED.
*/
#include "scene.h"

#include "ansi.h"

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
    int region_top = 0;
    int region_bottom = 0;
    long moves = 0; // the writer's moves of lines
    Look look = LOOK_PLAIN;
    std::string fault;

    // A new window, cleared, as the screen clears it for a resize, with the
    // scroll region the screen keeps (the last two rows) and the line's row
    // holding what readline drew.
    void Resize(int new_rows, int new_columns) {
        rows = new_rows;
        columns = new_columns;
        cells.assign(static_cast<std::size_t>(rows * columns), Cell{' ', LOOK_PLAIN});
        for (int c = 0; c < columns; ++c) {
            At(rows - 1, c) = Cell{'~', LOOK_PLAIN};
        }
        region_top = rows >= 2 ? rows - 2 : 0;
        region_bottom = rows - 1;
    }

    // Whether the scroll region is the screen's and the line's row is as
    // readline left it.
    bool Kept() {
        for (int c = 0; c < columns; ++c) {
            if (At(rows - 1, c).character != '~') {
                return false;
            }
        }
        return rows < 2 || (region_top == rows - 2 && region_bottom == rows - 1);
    }

    // Lines put in (`count` > 0) or taken out at the cursor's row, within
    // the scroll region: the rest of the region moves, blank rows come in.
    void Move_lines(int count) {
        if (row < region_top || row > region_bottom) {
            fault = "lines moved outside the scroll region";
            return;
        }
        if (look != LOOK_PLAIN) {
            fault = "lines moved with attributes on";
            return;
        }
        ++moves;
        const Cell blank{' ', LOOK_PLAIN};
        if (count > 0) {
            for (int r = region_bottom; r >= row; --r) {
                for (int c = 0; c < columns; ++c) {
                    At(r, c) = r - count >= row ? At(r - count, c) : blank;
                }
            }
        } else {
            for (int r = row; r <= region_bottom; ++r) {
                for (int c = 0; c < columns; ++c) {
                    At(r, c) = r - count <= region_bottom ? At(r - count, c) : blank;
                }
            }
        }
        column = 0;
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
            case 'r': {
                int top = 1;
                int bottom = rows;
                std::sscanf(parameters.c_str(), "%d;%d", &top, &bottom);
                if (top < 1 || bottom > rows || top >= bottom) {
                    fault = "a scroll region outside the window: " + parameters;
                    return;
                }
                region_top = top - 1;
                region_bottom = bottom - 1;
                row = 0;
                column = 0;
                break;
            }
            case 'L':
            case 'M': {
                int count = 1;
                std::sscanf(parameters.c_str(), "%d", &count);
                Move_lines(bytes[end] == 'L' ? count : -count);
                break;
            }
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

// The scroll region the screen keeps for a window of `rows`, where it keeps one.
void Keep_region(Grid *grid, int rows) {
    grid->region_kept = rows >= 2;
    grid->region_first = rows - 2;
    grid->region_last = rows - 1;
}

// Writes the grid's changes, as a paint does (every row but the line's).
std::string Paint(Grid *grid) {
    return Written_changes(grid, 0, grid->rows - 1);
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
    long moves = 0;
    long stops = 0;
    while (std::chrono::steady_clock::now() < until) {
        Test_scene test;
        Open_test_scene(&test, true);
        test.grid.strings.move = Move;
        test.grid.strings.region = Region;
        test.grid.strings.insert_lines = Insert_lines;
        test.grid.strings.delete_lines = Delete_lines;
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
            switch (random() % 10) {
            case 0:
            case 1:
                Play(&test, Random_line(random));
                typed.clear();
                break;
            case 2:
            case 3:
                typed = Random_line(random).substr(0, 1 + random() % 16);
                break;
            case 8: {
                // A line edited with characters of two bytes or more, or
                // long enough for readline to scroll it sideways.
                static const char *const EXTRA[] = {"\xc3\xa9", "\xe7\x95\x8c", "\t",
                                                    " and a great many more words after it"};
                typed = Random_line(random);
                typed.insert(random() % (typed.size() + 1), EXTRA[random() % 4]);
                break;
            }
            case 9: {
                // A stop in the middle of a turn's paint: what was written
                // of it reached the terminal; at the continue the screen is
                // entered again and painted whole.
                Play(&test, Random_line(random));
                typed.clear();
                Draw(&test, rows, columns, typed);
                const std::string painted = Paint(&test.grid);
                terminal.Read(painted.substr(0, random() % (painted.size() + 1)));
                terminal.fault.clear();
                terminal.Resize(rows, columns);
                cleared = true;
                stops += 1;
                break;
            }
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
                const char hint[] = "(to leave: exit, Ctrl-D, or Ctrl-C again)";
                Add_text(&test.scene.hint, hint, LOOK_PLAIN);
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
            Keep_region(&test.grid, rows);
            if (cleared) {
                Grid_cleared(&test.grid);
                cleared = false;
            }
            terminal.Read(Paint(&test.grid));
            ASSERT_EQ(terminal.fault, "") << "seed " << seed << ", step " << step;
            ASSERT_TRUE(terminal.Kept())
                << "seed " << seed << ", step " << step << ": the scroll region or the line's row";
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
        moves += terminal.moves;
        Close_test_scene(&test);
    }
    std::printf("paint fuzzer: %ld steps, %ld moves of lines, %ld stops mid-paint\n", steps, moves,
                stops);
    EXPECT_GT(steps, 0);
}

} // namespace
