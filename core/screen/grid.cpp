/*
** The grid: cells wanted and shown, and the writes of what changed: a
** cursor move to each run of changed cells, the attributes where they
** change, and a clear to the line's end where the rest is blank.
*/
#include "grid.h"

#include "allocation.h"

#include <cstring>

// Runs of changed cells closer than this are written as one: a cursor move
// costs about as much.
static constexpr int GAP_WRITTEN_THROUGH = 6;

static constexpr Cell BLANK = {' ', LOOK_PLAIN};

static bool Same(Cell a, Cell b) {
    return a.character == b.character && a.look == b.look;
}

void Free_grid(Grid *grid) {
    Release(grid->wanted);
    Release(grid->shown);
    Release(grid->row_known);
    grid->wanted = nullptr;
    grid->shown = nullptr;
    grid->row_known = nullptr;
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
    if (grid->wanted == nullptr || grid->shown == nullptr || grid->row_known == nullptr) {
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
    std::FILE *out;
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

static void Put(Pen *pen, const char *bytes) {
    const std::size_t size = std::strlen(bytes);
    std::fwrite(bytes, 1, size, pen->out);
    pen->written += size;
}

static void Use_look(Pen *pen, Look look) {
    if (!pen->colours) {
        look = LOOK_PLAIN;
    }
    if (pen->look_known && pen->look == look) {
        return;
    }
    Put(pen, Look_attributes(look));
    pen->look = look;
    pen->look_known = true;
}

static void Move_to(Pen *pen, int row, int column) {
    if (pen->row == row && pen->column == column) {
        return;
    }
    const char *move = pen->move != nullptr ? pen->move(row + pen->first_row, column) : nullptr;
    if (move != nullptr) {
        Put(pen, move);
    }
    pen->row = row;
    pen->column = column;
}

static void Put_cell(Pen *pen, const Grid *grid, Cell cell) {
    Use_look(pen, cell.look);
    std::fputc(cell.character, pen->out);
    ++pen->written;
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
        Put(pen, grid->strings.clear_line);
    }
}

// Writes the runs of cells that differ from those shown, the blank rest of
// the row as one clear where something shows there.
static void Write_row_changes(Pen *pen, const Grid *grid, int row, const Cell *wanted,
                              const Cell *shown) {
    const int used = Used_width(wanted, grid->columns);
    const int shown_used = Used_width(shown, grid->columns);
    int column = 0;
    while (column < used) {
        if (Same(wanted[column], shown[column])) {
            ++column;
            continue;
        }
        // A run of changes, through gaps that cost less than a move.
        int end = column + 1;
        for (int next = end; next < used && next - end < GAP_WRITTEN_THROUGH; ++next) {
            if (!Same(wanted[next], shown[next])) {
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
        Put(pen, grid->strings.clear_line);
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

std::size_t Write_changes(Grid *grid, int first, int end, std::FILE *out) {
    Pen pen{out, 0, LOOK_PLAIN, false, -1, -1, grid->colours, grid->strings.move, grid->first_row};
    if (end > grid->rows) {
        end = grid->rows;
    }
    for (int row = first < 0 ? 0 : first; row < end; ++row) {
        const std::size_t at =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(grid->columns);
        Cell *wanted = grid->wanted + at;
        Cell *shown = grid->shown + at;
        if (!grid->row_known[row]) {
            Write_row(&pen, grid, row, wanted);
        } else {
            Write_row_changes(&pen, grid, row, wanted, shown);
        }
        std::memcpy(shown, wanted, static_cast<std::size_t>(grid->columns) * sizeof(Cell));
        grid->row_known[row] = true;
    }
    if (pen.look_known && pen.look != LOOK_PLAIN) {
        Put(&pen, Look_attributes(LOOK_PLAIN));
    }
    return pen.written;
}
