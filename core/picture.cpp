/*
** The world's picture: the style it is printed in, the styled picture put
** together from the matrix, and the plain wide picture kept between turns,
** whose rows are painted again only where the world changed. Both are drawn
** from the same cells, so they agree.
*/
#include "picture.h"

#include "output.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Where a rectangle is and what it shows: all the picture holds of it.
struct Shape {
    std::int32_t x, y, l, h;
};

} // namespace

// Each of the 25 lines is a line break and 80 cells of two characters.
static constexpr std::size_t PICTURE_LINE = 1 + WIDE_PICTURE_COLUMNS;
static constexpr std::size_t PICTURE_SIZE = PICTURE_LINE * WORLD_ROWS;

// The two characters of a wide cell as one 16-bit value laid out in memory
// as the character, then a space. Free of branches, so a row is converted by
// the compiler's vector instructions, several cells at a time.
static inline std::uint16_t Cell_text(std::int32_t cell) {
    const auto c = static_cast<std::uint16_t>(static_cast<unsigned char>(Cell_character(cell)));
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::uint16_t>(c | (' ' << 8));
    } else {
        return static_cast<std::uint16_t>((c << 8) | ' ');
    }
}

// The looks' table's sequences, each with a reset first.
static constexpr const char *EMPTY_ATTRIBUTES = LOOKS[LOOK_DIM].after_reset;
static constexpr const char *RESET = LOOK_RESET;
// The longest of them, as a line of cells must have room for.
static constexpr std::size_t LONGEST_ATTRIBUTES = sizeof "\033[0;95m" - 1;

// A styled line: every cell may bring its attributes, none longer than an
// id's colour, then its characters; a reset ends the line. Before the cells,
// the row's number in its own attributes.
static constexpr std::size_t STYLED_LINE = 1 + LONGEST_ATTRIBUTES + ROW_NUMBER_COLUMNS +
                                           WORLD_COLUMNS * (LONGEST_ATTRIBUTES + 2) +
                                           sizeof LOOK_RESET - 1;
// Under the picture: the two lines of the column ruler and the line that
// says how many columns are hidden.
static constexpr std::size_t RULER_LINE =
    1 + LONGEST_ATTRIBUTES + ROW_NUMBER_COLUMNS + WIDE_PICTURE_COLUMNS + sizeof LOOK_RESET - 1;
static constexpr std::size_t HIDDEN_LINE = 128;
static constexpr std::size_t STYLED_SIZE = STYLED_LINE * WORLD_ROWS + 2 * RULER_LINE + HIDDEN_LINE;

namespace {

// The world as the picture shows it: the ids held (bit id for id) and each
// one's rectangle, in the order of the ids, which is the order of nothing
// else, so two lists that show the same picture have the same shape. A list
// with an id out of range or held twice cannot be recorded so.
struct World_shape {
    bool known; // false: no world recorded
    std::uint32_t held;
    Shape by_id[MAX_RECTANGLES];
};

// How many plain pictures are kept for the output at once: enough for the
// changes of the largest send.
constexpr int KEPT_PICTURES = 80;

// The plain wide picture of the world last played, and that world: between
// two commands the world changes little, so only the rows that a rectangle
// left or entered are painted again, straight into the text. The output
// sends a picture from where it lies, so one that waits to be sent is never
// painted: a change goes into a copy of it among the kept pictures (texts,
// below). At first no world is shown, and the first picture is painted whole.
struct Played_picture {
    std::uint64_t tickets[KEPT_PICTURES]; // each text's ticket with the output
    int current;                          // the text of the world shown
    World_shape shown;
};

// Everything the drawing keeps between two pictures: how it draws, what it
// knows of the plain pictures it keeps, and the room where a picture drawn
// through the matrix is put together.
struct Drawing {
    Picture_style style;
    Played_picture played;
    char plain[PICTURE_SIZE];
    char styled[STYLED_SIZE];
};

} // namespace

// A line of the picture with no rectangle in it, after its line break.
static constexpr char EMPTY_LINE[] =
    ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
    ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
    ". . . . . . . . . . . . . . . . ";
static_assert(sizeof EMPTY_LINE - 1 == WIDE_PICTURE_COLUMNS);
// The cells of a rectangle's top or bottom row, and of its inside, as long as
// the widest rectangle's.
static constexpr char BORDER_LINE[] =
    "X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X "
    "X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X X "
    "X X X X X X X X X X X X X X X X ";
static constexpr char INSIDE_LINE[] =
    "+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + "
    "+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + "
    "+ + + + + + + + + + + + + + + + ";
static_assert(sizeof BORDER_LINE == sizeof EMPTY_LINE && sizeof INSIDE_LINE == sizeof EMPTY_LINE);

static constinit Drawing drawing{};
// The kept texts of the plain picture, apart from the drawing, which starts
// with values of its own: these start as zeros, and take no room in the
// program's file.
static char played_texts[KEPT_PICTURES][PICTURE_SIZE];

Picture_style Style_for_window(int columns, bool colours) {
    Picture_style style;
    style.colours = colours;
    style.column_ruler = true;
    const bool known = columns > 0;
    // The widest form that fits, then the row numbers if they fit beside it:
    // nothing is ever left to wrap.
    style.narrow = known && columns < WIDE_PICTURE_COLUMNS;
    const int picture = style.narrow ? WORLD_COLUMNS : WIDE_PICTURE_COLUMNS;
    style.row_numbers = !known || columns >= picture + ROW_NUMBER_COLUMNS;
    style.shown_columns = known && columns < WORLD_COLUMNS ? columns : WORLD_COLUMNS;
    return style;
}

void Set_picture_style(Picture_style style) {
    drawing.style = style;
}

static const char *Cell_attributes(std::int32_t cell) {
    return Look_attributes(Look_of_cell(cell));
}

static char *Put_text_into(char *out, const char *text) {
    const std::size_t size = std::strlen(text);
    std::memcpy(out, text, size);
    return out + size;
}

// Puts the column ruler's line of the digit `place` (10: tens, 1: units)
// under the shown cells, a tens digit of 0 left blank.
static char *Put_ruler_line(char *out, const Picture_style &style, int place) {
    *out++ = '\n';
    if (style.colours) {
        out = Put_text_into(out, EMPTY_ATTRIBUTES);
    }
    if (style.row_numbers) {
        out = Put_text_into(out, "   ");
    }
    for (int column = 1; column <= style.shown_columns; ++column) {
        const int digit = column / place % 10;
        *out++ = place == 10 && digit == 0 ? ' ' : static_cast<char>('0' + digit);
        if (!style.narrow) {
            *out++ = ' ';
        }
    }
    if (style.colours) {
        out = Put_text_into(out, RESET);
    }
    return out;
}

// The picture as the style asks, put together whole: attributes before each
// run of cells that look alike (every one starts with a reset, so none leaks
// into the next), one or two characters a cell, and the rulers.
static void Draw_styled(const Matrix *matrix) {
    const Picture_style style = drawing.style;
    char *out = drawing.styled;
    for (std::int32_t row = WORLD_ROWS - 1; row >= 0; --row) {
        *out++ = '\n';
        const char *current = nullptr;
        if (style.row_numbers) {
            if (style.colours) {
                out = Put_text_into(out, EMPTY_ATTRIBUTES);
                current = EMPTY_ATTRIBUTES;
            }
            out += std::snprintf(out, ROW_NUMBER_COLUMNS + 1, "%2d ", row + 1);
        }
        for (std::int32_t column = 0; column < style.shown_columns; ++column) {
            const std::int32_t cell = matrix->cells[row][column];
            if (style.colours) {
                const char *attributes = Cell_attributes(cell);
                if (attributes != current) {
                    out = Put_text_into(out, attributes);
                    current = attributes;
                }
            }
            *out++ = Cell_character(cell);
            if (!style.narrow) {
                *out++ = ' ';
            }
        }
        if (style.colours) {
            out = Put_text_into(out, RESET);
        }
    }
    if (style.column_ruler) {
        out = Put_ruler_line(out, style, 10);
        out = Put_ruler_line(out, style, 1);
    }
    if (style.shown_columns < WORLD_COLUMNS) {
        // Cut at the window's edge too, in the smallest windows.
        char hidden[32];
        std::snprintf(hidden, sizeof hidden, "%d columns hidden",
                      WORLD_COLUMNS - style.shown_columns);
        out += std::snprintf(out, HIDDEN_LINE, "\n%s%.*s%s", style.colours ? EMPTY_ATTRIBUTES : "",
                             style.shown_columns, hidden, style.colours ? RESET : "");
    }
    Put_output(drawing.styled, static_cast<std::size_t>(out - drawing.styled));
}

bool Picture_is_plain() {
    const Picture_style &style = drawing.style;
    return !style.colours && !style.narrow && !style.row_numbers && !style.column_ruler &&
           style.shown_columns == WORLD_COLUMNS;
}

void Print_matrix_picture(const Matrix *matrix) {
    if (!Picture_is_plain()) {
        Draw_styled(matrix);
        return;
    }
    for (std::int32_t row = 0; row < WORLD_ROWS; ++row) {
        // The top row of the world is the first line of the picture.
        char *line = drawing.plain + static_cast<std::size_t>(WORLD_ROWS - 1 - row) * PICTURE_LINE;
        line[0] = '\n';
        std::uint16_t text[WORLD_COLUMNS];
        for (std::int32_t column = 0; column < WORLD_COLUMNS; ++column) {
            text[column] = Cell_text(matrix->cells[row][column]);
        }
        std::memcpy(line + 1, text, sizeof text);
    }
    Put_output(drawing.plain, sizeof drawing.plain);
}

// The rows (bit y - 1 for row y) of the shape `shape`.
static std::uint32_t Rows_of(const Shape &shape) {
    return ((1u << shape.h) - 1) << (shape.y - 1);
}

// Puts in `rows` the rows where the world of the list `head` differs from
// `shown`: those of every rectangle that one holds and the other does not
// hold as it is, or all of them when no world is shown. Returns false when
// the list cannot be recorded as a shape. One look at the list, which
// writes nothing: most commands leave the world as it was.
static bool Rows_changed(const World_shape &shown, const Rect *head, std::uint32_t *rows) {
    std::uint32_t met = 0;
    std::uint32_t changed = 0;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        if (r->id < 0 || r->id >= MAX_RECTANGLES || ((met >> r->id) & 1u) != 0) {
            return false;
        }
        met |= 1u << r->id;
        const Shape now{r->x, r->y, r->l, r->h};
        const Shape &was = shown.by_id[r->id];
        const bool held = ((shown.held >> r->id) & 1u) != 0;
        if (!held || was.x != now.x || was.y != now.y || was.l != now.l || was.h != now.h) {
            changed |= Rows_of(now) | (held ? Rows_of(was) : 0);
        }
    }
    for (std::uint32_t gone = shown.held & ~met; gone != 0; gone &= gone - 1) {
        changed |= Rows_of(shown.by_id[std::countr_zero(gone)]);
    }
    *rows = shown.known ? changed : (1u << WORLD_ROWS) - 1;
    return true;
}

// Records the list `head`, which Rows_changed accepted, as `shown`.
static void Record_shape(World_shape *shown, const Rect *head) {
    shown->known = true;
    shown->held = 0;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        shown->held |= 1u << r->id;
        shown->by_id[r->id] = Shape{r->x, r->y, r->l, r->h};
    }
}

// The text of row y in the plain picture `text`, after its line break.
static char *Row_text(char *text, std::int32_t y) {
    return text + static_cast<std::size_t>(WORLD_ROWS - y) * PICTURE_LINE + 1;
}

// Puts the first `size` characters (6 to 160, an even count) of `pattern`,
// a pair of characters over and over, at `out`: in pieces of 16 or 4 bytes,
// the last flush with the end, so that no piece is of a size known only
// now, as a library copy would have to handle.
static void Put_pattern(char *out, const char *pattern, std::size_t size) {
    if (size < 16) {
        for (std::size_t at = 0; at + 4 < size; at += 4) {
            std::memcpy(out + at, pattern, 4);
        }
        std::memcpy(out + size - 4, pattern, 4);
        return;
    }
    for (std::size_t at = 0; at + 16 < size; at += 16) {
        std::memcpy(out + at, pattern, 16);
    }
    std::memcpy(out + size - 16, pattern, 16);
}

// Paints the rows `rows` (bit y - 1 for row y) of `world` into the plain
// picture `text`: the cells of Update_matrix, as Draw_matrix prints them.
static void Paint_rows(char *text, std::uint32_t rows, const World_shape &world) {
    for (std::uint32_t left = rows; left != 0; left &= left - 1) {
        const auto y = static_cast<std::int32_t>(std::countr_zero(left)) + 1;
        char *line = Row_text(text, y);
        line[-1] = '\n';
        std::memcpy(line, EMPTY_LINE, WIDE_PICTURE_COLUMNS);
    }
    for (std::uint32_t ids = world.held; ids != 0; ids &= ids - 1) {
        const int id = std::countr_zero(ids);
        const Shape &shape = world.by_id[id];
        const std::uint32_t painted = Rows_of(shape) & rows;
        const auto size = static_cast<std::size_t>(2 * shape.l);
        const std::int32_t top = shape.y + shape.h - 1;
        for (std::uint32_t left = painted; left != 0; left &= left - 1) {
            const auto y = static_cast<std::int32_t>(std::countr_zero(left)) + 1;
            char *cells = Row_text(text, y) + 2 * (shape.x - 1);
            if (y == shape.y || y == top) {
                Put_pattern(cells, BORDER_LINE, size);
                continue;
            }
            Put_pattern(cells, INSIDE_LINE, size);
            cells[0] = 'X';
            cells[size - 2] = 'X';
            // The label, in the top-left inner cell.
            if (y == Label_row(shape.y, shape.h)) {
                cells[2] = static_cast<char>('0' + id);
            }
        }
    }
}

// Returns the text of the world shown, made one that no output waits for:
// where it waits, it is copied into the next kept text, the oldest, which
// has been sent unless every kept text waits; then the output is sent.
static char *Text_to_paint(Played_picture &played) {
    if (Output_sent(played.tickets[played.current])) {
        return played_texts[played.current];
    }
    const int next = (played.current + 1) % KEPT_PICTURES;
    if (!Output_sent(played.tickets[next])) {
        Send_output();
        return played_texts[played.current];
    }
    std::memcpy(played_texts[next], played_texts[played.current], PICTURE_SIZE);
    played.current = next;
    return played_texts[next];
}

bool Print_played_picture(const Rect *head, bool changed) {
    Played_picture &played = drawing.played;
    std::uint32_t rows = 0;
    if (changed || !played.shown.known) {
        if (!Rows_changed(played.shown, head, &rows)) {
            return false;
        }
    }
    if (rows != 0) {
        Record_shape(&played.shown, head);
        Paint_rows(Text_to_paint(played), rows, played.shown);
    }
    played.tickets[played.current] = Put_kept(played_texts[played.current], PICTURE_SIZE);
    return true;
}

void Forget_played_world() {
    drawing.played.shown.known = false;
}
