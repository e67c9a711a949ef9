/*
** The grid: cells wanted and shown, and the writes of what changed: rows
** that moved together moved by the terminal where that is cheaper, then a
** cursor move to each run of changed cells, the attributes where they
** change, and a clear to the line's end where the rest is blank.
**
** When the world's view grows or a long message leaves, most rows show
** again a few rows lower or higher. Written again, each costs its looks'
** attributes, some 200 bytes for a row of rectangles in colour; moved
** within a scroll region of their own, a dozen bytes for them all. Which
** rows moved is found from a sum of each row's cells: a wanted row that
** changed and matches exactly one shown row elsewhere gives its distance,
** and the distance most rows give is tried, over the rows from the first
** to the last of them. It is taken only where it costs fewer bytes than
** writing the changes without it, both counted by the writer itself.
*/
#include "grid.h"

#include "allocation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Runs of changed cells closer than this are written as one: a cursor move
// costs about as much.
static constexpr int GAP_WRITTEN_THROUGH = 6;

static constexpr Cell BLANK = {' ', LOOK_PLAIN};

// Rows of cells compare as bytes: a cell has no padding.
static_assert(sizeof(Cell) == sizeof(char) + sizeof(Look), "a cell is its character and look");

// What the search for rows that moved notes of a row: the sums of its
// cells wanted and shown, and how far it moved, where one shown row alone
// matches it.
struct Row_note {
    std::uint64_t wanted_sum;
    std::uint64_t shown_sum;
    int moved_by;
    bool moved;
};

static bool Same(Cell a, Cell b) {
    return a.character == b.character && a.look == b.look;
}

void Free_grid(Grid *grid) {
    Release(grid->wanted);
    Release(grid->shown);
    Release(grid->row_known);
    Release(grid->row_notes);
    grid->wanted = nullptr;
    grid->shown = nullptr;
    grid->row_known = nullptr;
    grid->row_notes = nullptr;
    grid->rows = 0;
    grid->columns = 0;
}

bool Size_grid(Grid *grid, int rows, int columns) {
    Free_grid(grid);
    if (rows <= 0 || columns <= 0) {
        return true;
    }
    const auto cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    grid->wanted = static_cast<Cell *>(Allocate(cells * sizeof(Cell)));
    grid->shown = static_cast<Cell *>(Allocate(cells * sizeof(Cell)));
    grid->row_known = static_cast<bool *>(Allocate(static_cast<std::size_t>(rows)));
    grid->row_notes =
        static_cast<Row_note *>(Allocate(static_cast<std::size_t>(rows) * sizeof(Row_note)));
    if (grid->wanted == nullptr || grid->shown == nullptr || grid->row_known == nullptr ||
        grid->row_notes == nullptr) {
        Free_grid(grid);
        return false;
    }
    grid->rows = rows;
    grid->columns = columns;
    Blank_grid(grid);
    Forget_shown(grid);
    return true;
}

void Blank_grid(Grid *grid) {
    const auto cells =
        static_cast<std::size_t>(grid->rows) * static_cast<std::size_t>(grid->columns);
    for (std::size_t at = 0; at < cells; ++at) {
        grid->wanted[at] = BLANK;
    }
}

int Put_cells(Grid *grid, int row, int column, const char *text, const Look *looks,
              std::size_t size, Look look) {
    if (row < 0 || row >= grid->rows || column < 0) {
        return column;
    }
    Cell *cells =
        grid->wanted + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns);
    for (std::size_t at = 0; at < size && column < grid->columns; ++at, ++column) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const char character = byte >= 0x20 && byte < 0x7f ? static_cast<char>(byte) : '?';
        cells[column] = Cell{character, looks != nullptr ? looks[at] : look};
    }
    return column;
}

void Grid_cleared(Grid *grid) {
    const auto cells =
        static_cast<std::size_t>(grid->rows) * static_cast<std::size_t>(grid->columns);
    for (std::size_t at = 0; at < cells; ++at) {
        grid->shown[at] = BLANK;
    }
    for (int row = 0; row < grid->rows; ++row) {
        grid->row_known[row] = true;
    }
}

void Forget_shown(Grid *grid) {
    for (int row = 0; row < grid->rows; ++row) {
        grid->row_known[row] = false;
    }
}

void Forget_row(Grid *grid, int row) {
    if (row >= 0 && row < grid->rows) {
        grid->row_known[row] = false;
    }
}

namespace {

// Where the writing stands: the attributes on, and the cursor, where known.
struct Pen {
    const Byte_sink *out;
    // What is written goes to `out` a run at a time, not a byte at a time.
    char run[512];
    std::size_t in_run;
    std::size_t written;
    Look look;
    bool look_known;
    int row;
    int column; // -1: unknown
    bool colours;
    const char *(*move)(int row, int column);
    int first_row;
};

} // namespace

// A pen for `grid` that writes to `out`, or with no `out` counts the bytes
// it would write; nothing known yet of the terminal's cursor or attributes.
static Pen Pen_for(const Grid *grid, const Byte_sink *out) {
    return {out,
            {},
            0,
            0,
            LOOK_PLAIN,
            false,
            -1,
            -1,
            grid->colours,
            grid->strings.move,
            grid->first_row};
}

// Sends the run the pen holds to its sink.
static void Pen_send(Pen *pen) {
    if (pen->out != nullptr && pen->in_run > 0) {
        pen->out->put(pen->out->context, pen->run, pen->in_run);
    }
    pen->in_run = 0;
}

// Writes the `size` bytes at `bytes` (counts them, where the pen has no sink).
static void Pen_put(Pen *pen, const char *bytes, std::size_t size) {
    pen->written += size;
    if (pen->out == nullptr) {
        return;
    }
    if (size > sizeof pen->run - pen->in_run) {
        Pen_send(pen);
        if (size > sizeof pen->run) {
            pen->out->put(pen->out->context, bytes, size);
            return;
        }
    }
    std::memcpy(pen->run + pen->in_run, bytes, size);
    pen->in_run += size;
}

// Writes `bytes`, nothing where they are null.
static void Pen_write(Pen *pen, const char *bytes) {
    if (bytes != nullptr) {
        Pen_put(pen, bytes, std::strlen(bytes));
    }
}

static void Use_look(Pen *pen, Look look) {
    if (!pen->colours) {
        look = LOOK_PLAIN;
    }
    if (pen->look_known && pen->look == look) {
        return;
    }
    Pen_write(pen, Look_attributes(look));
    pen->look = look;
    pen->look_known = true;
}

static void Move_to(Pen *pen, int row, int column) {
    if (pen->row == row && pen->column == column) {
        return;
    }
    if (pen->move != nullptr) {
        Pen_write(pen, pen->move(row + pen->first_row, column));
    }
    pen->row = row;
    pen->column = column;
}

static void Put_cell(Pen *pen, const Grid *grid, Cell cell) {
    Use_look(pen, cell.look);
    Pen_put(pen, &cell.character, 1);
    // After the last column the cursor waits to wrap: where it is then
    // differs between terminals.
    ++pen->column;
    if (pen->column >= grid->columns) {
        pen->column = -1;
    }
}

// The column after the last cell of `cells` that is not blank, or 0.
static int Used_width(const Cell *cells, int columns) {
    int end = columns;
    while (end > 0 && Same(cells[end - 1], BLANK)) {
        --end;
    }
    return end;
}

// Writes the row whole: its cells up to the last that is not blank, and a
// clear of the rest.
static void Write_row(Pen *pen, const Grid *grid, int row, const Cell *wanted) {
    const int used = Used_width(wanted, grid->columns);
    Move_to(pen, row, 0);
    for (int column = 0; column < used; ++column) {
        Put_cell(pen, grid, wanted[column]);
    }
    if (used < grid->columns) {
        Use_look(pen, LOOK_PLAIN);
        Pen_write(pen, grid->strings.clear_line);
    }
}

// Writes the runs of cells that differ from those shown (a row of blanks
// where `shown` is null), the blank rest of the row as one clear where
// something shows there.
static void Write_row_changes(Pen *pen, const Grid *grid, int row, const Cell *wanted,
                              const Cell *shown) {
    const int used = Used_width(wanted, grid->columns);
    const int shown_used = shown != nullptr ? Used_width(shown, grid->columns) : 0;
    auto changed = [&](int column) {
        return !Same(wanted[column], shown != nullptr ? shown[column] : BLANK);
    };
    int column = 0;
    while (column < used) {
        if (!changed(column)) {
            ++column;
            continue;
        }
        // A run of changes, through gaps that cost less than a move.
        int end = column + 1;
        for (int next = end; next < used && next - end < GAP_WRITTEN_THROUGH; ++next) {
            if (changed(next)) {
                end = next + 1;
            }
        }
        Move_to(pen, row, column);
        for (; column < end; ++column) {
            Put_cell(pen, grid, wanted[column]);
        }
    }
    if (shown_used > used) {
        Move_to(pen, row, used);
        Use_look(pen, LOOK_PLAIN);
        Pen_write(pen, grid->strings.clear_line);
    }
}

static const Cell *Row_of(const Cell *cells, const Grid *grid, int row) {
    return cells + static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns);
}

// ---- Rows that moved ----

namespace {

// Rows [top, bottom] moved `by` rows, down where positive, as a terminal
// moves them within a scroll region: the rows pushed past its edge are
// gone, and those that come in are blank. `by` 0: nothing moves.
struct Shift {
    int top;
    int bottom;
    int by;
};

} // namespace

static constexpr Shift NO_SHIFT = {0, 0, 0};

// A sum of the row's characters and looks (FNV-1a).
static std::uint64_t Row_sum(const Cell *cells, int columns) {
    std::uint64_t sum = 14695981039346656037ULL;
    for (int column = 0; column < columns; ++column) {
        sum = (sum ^ static_cast<unsigned char>(cells[column].character)) * 1099511628211ULL;
        sum = (sum ^ static_cast<std::uint64_t>(cells[column].look)) * 1099511628211ULL;
    }
    return sum;
}

// What the terminal shows on `row` once `shift` is made: the shown row that
// moved there, or null for a blank row that came in; `*known` says whether
// the terminal's row is known at all.
static const Cell *Shown_after(const Grid *grid, Shift shift, int row, bool *known) {
    int from = row;
    if (shift.by != 0 && row >= shift.top && row <= shift.bottom) {
        from = row - shift.by;
        if (from < shift.top || from > shift.bottom) {
            *known = true;
            return nullptr;
        }
    }
    *known = grid->row_known[from];
    return Row_of(grid->shown, grid, from);
}

// Writes the changes of `row` from what it shows once `shift` is made.
static void Write_row_after(Pen *pen, const Grid *grid, Shift shift, int row) {
    bool known = false;
    const Cell *shown = Shown_after(grid, shift, row, &known);
    const Cell *wanted = Row_of(grid->wanted, grid, row);
    if (!known) {
        Write_row(pen, grid, row, wanted);
    } else {
        Write_row_changes(pen, grid, row, wanted, shown);
    }
}

// The bytes that rows [first, end) cost written once `shift` is made.
static std::size_t Rows_cost(const Grid *grid, Shift shift, int first, int end) {
    Pen pen = Pen_for(grid, nullptr);
    for (int row = first; row < end; ++row) {
        Write_row_after(&pen, grid, shift, row);
    }
    return pen.written;
}

// Writes the terminal's move of the rows of `shift` (a pen with no `out`
// counts it): a scroll region of their own, the lines put in or taken out
// at its top, the kept region back. Setting a region sends the cursor
// home, so where it stands is unknown after.
static void Write_shift(Pen *pen, const Grid *grid, Shift shift) {
    // Lines that come in take the attributes in use.
    Use_look(pen, LOOK_PLAIN);
    Pen_write(pen,
              grid->strings.region(grid->first_row + shift.top, grid->first_row + shift.bottom));
    pen->row = -1;
    pen->column = -1;
    Move_to(pen, shift.top, 0);
    Pen_write(pen, shift.by > 0 ? grid->strings.insert_lines(shift.by)
                                : grid->strings.delete_lines(-shift.by));
    Pen_write(pen, grid->strings.region(grid->region_first, grid->region_last));
    pen->row = -1;
    pen->column = -1;
}

// The move of rows in [first, end) that most changed rows show, where
// making it costs fewer bytes than writing the rows without it; else none.
static Shift Rows_moved(Grid *grid, int first, int end) {
    const Grid_strings &strings = grid->strings;
    if (!grid->region_kept || strings.region == nullptr || strings.insert_lines == nullptr ||
        strings.delete_lines == nullptr) {
        return NO_SHIFT;
    }
    // Most paints change a row or none (a key's): they cost a compare of
    // the rows alone, and no sums.
    const std::size_t row_bytes = static_cast<std::size_t>(grid->columns) * sizeof(Cell);
    int changed = 0;
    for (int row = first; row < end && changed < 2; ++row) {
        if (!grid->row_known[row] || std::memcmp(Row_of(grid->wanted, grid, row),
                                                 Row_of(grid->shown, grid, row), row_bytes) != 0) {
            ++changed;
        }
    }
    if (changed < 2) {
        return NO_SHIFT;
    }
    Row_note *notes = grid->row_notes;
    for (int row = first; row < end; ++row) {
        notes[row].wanted_sum = Row_sum(Row_of(grid->wanted, grid, row), grid->columns);
        notes[row].shown_sum = Row_sum(Row_of(grid->shown, grid, row), grid->columns);
        notes[row].moved = false;
    }
    // A changed row moved from the one shown row that matches it, where
    // exactly one does: rows alike (blank, or empty rows of the world) say
    // nothing of where they came from.
    for (int row = first; row < end; ++row) {
        if (grid->row_known[row] && notes[row].wanted_sum == notes[row].shown_sum) {
            continue;
        }
        int matches = 0;
        for (int from = first; from < end && matches < 2; ++from) {
            if (from != row && grid->row_known[from] &&
                notes[from].shown_sum == notes[row].wanted_sum) {
                notes[row].moved_by = row - from;
                ++matches;
            }
        }
        notes[row].moved = matches == 1;
    }
    // The distance most rows moved, over the rows from the first to the
    // last of them, the rows they came from included.
    Shift best = NO_SHIFT;
    int best_rows = 1;
    for (int row = first; row < end; ++row) {
        if (!notes[row].moved) {
            continue;
        }
        const int by = notes[row].moved_by;
        Shift shift{end, first - 1, by};
        int rows = 0;
        for (int other = first; other < end; ++other) {
            if (notes[other].moved && notes[other].moved_by == by) {
                ++rows;
                const int from = other - by;
                shift.top = std::min({shift.top, other, from});
                shift.bottom = std::max({shift.bottom, other, from});
            }
        }
        if (rows > best_rows) {
            best = shift;
            best_rows = rows;
        }
    }
    if (best.by == 0) {
        return NO_SHIFT;
    }
    Pen pen = Pen_for(grid, nullptr);
    Write_shift(&pen, grid, best);
    const std::size_t moved = pen.written + Rows_cost(grid, best, best.top, best.bottom + 1);
    return moved < Rows_cost(grid, NO_SHIFT, best.top, best.bottom + 1) ? best : NO_SHIFT;
}

// Makes the shown rows what the terminal shows once `shift` is made.
static void Shift_shown(Grid *grid, Shift shift) {
    const auto columns = static_cast<std::size_t>(grid->columns);
    const int moving = shift.bottom - shift.top + 1 - std::abs(shift.by);
    const int from = shift.by > 0 ? shift.top : shift.top - shift.by;
    const int to = from + shift.by;
    std::memmove(grid->shown + static_cast<std::size_t>(to) * columns,
                 grid->shown + static_cast<std::size_t>(from) * columns,
                 static_cast<std::size_t>(moving) * columns * sizeof(Cell));
    std::memmove(grid->row_known + to, grid->row_known + from, static_cast<std::size_t>(moving));
    const int blank_first = shift.by > 0 ? shift.top : shift.bottom + shift.by + 1;
    for (int row = blank_first; row < blank_first + std::abs(shift.by); ++row) {
        Cell *cells = grid->shown + static_cast<std::size_t>(row) * columns;
        for (std::size_t column = 0; column < columns; ++column) {
            cells[column] = BLANK;
        }
        grid->row_known[row] = true;
    }
}

bool Grid_changed(const Grid *grid, int first, int end) {
    end = end > grid->rows ? grid->rows : end;
    for (int row = first < 0 ? 0 : first; row < end; ++row) {
        if (!grid->row_known[row]) {
            return true;
        }
        const std::size_t at =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns);
        for (int column = 0; column < grid->columns; ++column) {
            if (!Same(grid->wanted[at + static_cast<std::size_t>(column)],
                      grid->shown[at + static_cast<std::size_t>(column)])) {
                return true;
            }
        }
    }
    return false;
}

std::size_t Write_changes(Grid *grid, int first, int end, const Byte_sink *out) {
    Pen pen = Pen_for(grid, out);
    if (end > grid->rows) {
        end = grid->rows;
    }
    first = first < 0 ? 0 : first;
    if (const Shift shift = Rows_moved(grid, first, end); shift.by != 0) {
        Write_shift(&pen, grid, shift);
        Shift_shown(grid, shift);
    }
    for (int row = first; row < end; ++row) {
        Write_row_after(&pen, grid, NO_SHIFT, row);
        std::memcpy(grid->shown +
                        static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns),
                    Row_of(grid->wanted, grid, row),
                    static_cast<std::size_t>(grid->columns) * sizeof(Cell));
        grid->row_known[row] = true;
    }
    if (pen.look_known && pen.look != LOOK_PLAIN) {
        Pen_write(&pen, Look_attributes(LOOK_PLAIN));
    }
    Pen_send(&pen);
    return pen.written;
}
