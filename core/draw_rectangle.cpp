/*
** The rules that change the world (overlap, gravity, moves, deletions), the
** turn that applies one command, and the matrix and its printed picture.
*/
#include "draw_rectangle.h"

#include "aux.h"
#include "messages.h"
#include "output.h"
#include "save_rectangle_coordinates.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

int Valid_action(const Rect *head, std::int32_t x, std::int32_t y, std::int32_t h, std::int32_t l,
                 std::int32_t skip_id) {
    for (const Rect *p = head; p != nullptr; p = p->next) {
        if (p->id == skip_id) {
            continue;
        }
        if (Overlaps(p, x, y, l, h)) {
            if (skip_id == NEW_RECT_ID) {
                Say(REFUSAL_MESSAGE,
                    "\nInvalid coordinates, there's a rectangle in the desired area\n");
            }
            return 1;
        }
    }
    return 0;
}

namespace {

// Where a rectangle is and what it shows: all the picture holds of it, and
// the area a command takes a rectangle from.
struct Shape {
    std::int32_t x, y, l, h; // h 0: no rectangle
};

// What one command did to a world where every rectangle rested: the
// rectangle it made or moved (null for none) and the area it took a
// rectangle from (h 0 for none).
struct Change {
    const Rect *placed;
    Shape left;
};

// A fall of one pass of gravity: the area the rectangle left and its place
// in the list.
struct Fall {
    Shape left;
    int position;
};

// The falls of one pass, as many as are kept; past that, `too_many` says
// that every rectangle is to be looked at again. `last` is the position of
// the last fall (-1 for none): the next pass looks at nothing after it for
// their sake.
struct Pass_falls {
    int count;
    bool too_many;
    int last;
    Fall falls[16];
};

} // namespace

// The row where `q` comes to rest falling straight down, the others still,
// as it would a row at a time. Another rectangle in its columns stops the
// step down from row y when rows y - 1 to y + h - 2 meet its own: for y from
// its bottom - h + 2 to its top + 1. In a settled world that leaves the
// floor, or the top of the highest rectangle below it.
static std::int32_t Resting_row(const Rect *head, const Rect *q) {
    // Free of branches: which rectangles stand in the way differs from one
    // fall to the next, so a branch on it would be guessed wrong half the time.
    std::int32_t row = 1;
    for (const Rect *p = head; p != nullptr; p = p->next) {
        const bool in_its_columns = (p->x < q->x + q->l) & (q->x < p->x + p->l);
        const bool in_the_way = in_its_columns & (p->id != q->id) & (p->y - q->h + 2 <= q->y);
        const std::int32_t stop = std::min(q->y, p->y + p->h);
        row = in_the_way && stop > row ? stop : row;
    }
    return row;
}

// Whether `q` stood on the area `left`: the step down from q meets it.
static bool Stood_on(const Rect *q, const Shape &left) {
    return Overlaps(q, left.x, left.y + 1, left.l, left.h);
}

// Whether a rectangle that `q`, at `position` in the list, stood on has left
// since q was last looked at: by a fall of the pass before that came after
// q, or one of this pass, all of which came before it.
static bool Lost_support(const Rect *q, int position, const Pass_falls &before,
                         const Pass_falls &now) {
    if (before.too_many || now.too_many) {
        return true;
    }
    for (int i = 0; i < before.count; ++i) {
        if (before.falls[i].position > position && Stood_on(q, before.falls[i].left)) {
            return true;
        }
    }
    for (int i = 0; i < now.count; ++i) {
        if (Stood_on(q, now.falls[i].left)) {
            return true;
        }
    }
    return false;
}

static void Clear_falls(Pass_falls *falls) {
    falls->count = 0;
    falls->too_many = false;
    falls->last = -1;
}

static void Note_fall(Pass_falls *falls, const Shape &left, int position) {
    falls->last = position;
    if (falls->count == static_cast<int>(std::size(falls->falls))) {
        falls->too_many = true;
        return;
    }
    falls->falls[falls->count++] = Fall{left, position};
}

// Lets the rectangles fall in the list's order, pass after pass, until none
// can, after `change` (null: a world of which nothing is known). A rectangle
// looked at is left at rest, and stays so until one it stood on leaves:
// landing on others makes none of them fall. So only the changed rectangle,
// and one that stood where another has left since it was last looked at, is
// looked at, and a pass ends where no such one can come.
static void Let_fall(Rect *head, const Change *change) {
    // Two records of falls that take turns, each cleared by its count alone:
    // they are too large to clear or copy whole for every turn.
    Pass_falls records[2];
    Pass_falls *before = &records[0];
    Pass_falls *now = &records[1];
    // The command's change comes before every rectangle of the first pass.
    Clear_falls(before);
    if (change == nullptr) {
        before->too_many = true;
        before->last = INT32_MAX;
    } else if (change->left.h != 0) {
        Note_fall(before, change->left, INT32_MAX);
    }
    const Rect *placed = change != nullptr ? change->placed : nullptr;
    // A new rectangle held nothing up where it was made: what stands on that
    // spot rested before on something else, and still does.
    const bool placed_is_new = change != nullptr && change->left.h == 0;
    for (;;) {
        Clear_falls(now);
        int position = 0;
        for (Rect *q = head; q != nullptr; q = q->next, ++position) {
            // Past the last fall of the pass before, with none in this one
            // and the placed rectangle behind, nothing has lost support.
            if (position >= before->last && now->count == 0 && placed == nullptr) {
                break;
            }
            const bool is_placed = q == placed;
            if (is_placed) {
                placed = nullptr;
            }
            if (q->y == 1 || (!is_placed && !Lost_support(q, position, *before, *now))) {
                continue;
            }
            const Shape left{q->x, q->y, q->l, q->h};
            const std::int32_t row = Resting_row(head, q);
            if (row < q->y) {
                q->y = row;
                // A new one's spot is noted only if something has fallen
                // onto it before it fell.
                if (!(is_placed && placed_is_new && now->count == 0)) {
                    Note_fall(now, left, position);
                }
                // Contacts are told where it comes to rest, even for a moment;
                // on its way down there are none to tell.
                Collision_warning(head, q);
            }
        }
        if (now->count == 0) {
            return;
        }
        std::swap(before, now);
    }
}

int Update_rect(Rect *head) {
    // A rectangle that lands on one that has not fallen yet stops there for
    // this pass; the next pass lets both fall further.
    Let_fall(head, nullptr);
    return 0;
}

// Returns the first rectangle of the list that contains the command's point,
// or null. Rectangles never overlap, so at most one does.
static Rect *Rectangle_at(Rect *head, const Coordinate *point) {
    for (Rect *q = head; q != nullptr; q = q->next) {
        if (Is_there_a_rectangle(q, point, POINT_TEST) == 0) {
            return q;
        }
    }
    return nullptr;
}

static const char NOT_FOUND[] = "\nRectangle not found\n";

// Moves the rectangle containing the command's point by its p columns when
// the destination is inside the world and free. Returns it, with the area it
// left in `left`, when it moved; otherwise null, having printed why not.
static Rect *Move_at(Rect *head, const Coordinate *command, Shape *left) {
    Rect *q = Rectangle_at(head, command);
    if (q == nullptr) {
        Say(REFUSAL_MESSAGE, NOT_FOUND);
        return nullptr;
    }
    const bool right = command->action == ACTION_MOVE_RIGHT;
    if (!right && command->action != ACTION_MOVE_LEFT) {
        return nullptr;
    }
    // Only the destination is tested, so a rectangle may pass over a
    // neighbour; y never changes here, gravity deals with a lost support.
    const std::int32_t p = command->p;
    const std::int32_t x = right ? q->x + p : q->x - p;
    const bool inside = right ? x + q->l - 1 <= WORLD_COLUMNS : x >= 1;
    if (!inside || Valid_action(head, x, q->y, q->h, q->l, q->id) == 1) {
        Say_numbers(REFUSAL_MESSAGE,
                    right
                        ? "\nIt's not possible to move the rectangle #, # positions to the right\n"
                        : "\nIt's not possible to move the rectangle #, # positions to the left\n",
                    {q->id, p});
        return nullptr;
    }
    *left = Shape{q->x, q->y, q->l, q->h};
    q->x = x;
    Collision_warning(head, q);
    return q;
}

void Move_rectangle(Rect *head, const Coordinate *command) {
    Shape left;
    Move_at(head, command, &left);
}

// Deletes the rectangle containing the command's point from the list at
// `head`, putting the area it held in `left`, and returns whether one did;
// prints "Rectangle not found" when none does.
static bool Remove_rectangle(Rect **head, const Coordinate *command, Shape *left) {
    // Walking the links rather than the nodes unlinks the head like any other.
    for (Rect **link = head; *link != nullptr; link = &(*link)->next) {
        const Rect *r = *link;
        if (Is_there_a_rectangle(r, command, POINT_TEST) == 0) {
            *left = Shape{r->x, r->y, r->l, r->h};
            *link = Free_rect(*link);
            return true;
        }
    }
    Say(REFUSAL_MESSAGE, NOT_FOUND);
    return false;
}

Rect *Delete_rectangle(Rect *head, const Coordinate *command) {
    Shape left;
    Remove_rectangle(&head, command, &left);
    return head;
}

void Update_matrix(Matrix *matrix, const Rect *head) {
    for (const Rect *r = head; r != nullptr; r = r->next) {
        // The bottom and top rows are all border; the rows between are a
        // border cell, the inside, and a border cell.
        for (std::int32_t j = 0; j < r->h; ++j) {
            std::int32_t *cell = &matrix->cells[r->y + j - 1][r->x - 1];
            if (j == 0 || j == r->h - 1) {
                std::fill_n(cell, r->l, CELL_BORDER);
            } else {
                cell[0] = CELL_BORDER;
                std::fill_n(cell + 1, r->l - 2, r->id);
                cell[r->l - 1] = CELL_BORDER;
            }
        }
        // The top-left inner cell; every side is at least 3, so it is inside.
        std::int32_t &label = matrix->cells[r->y + r->h - 3][r->x];
        if (label == r->id) {
            label = r->id + LABEL_OFFSET;
        }
    }
}

// Each of the 25 lines is a line break and 80 cells of two characters.
static constexpr std::size_t PICTURE_LINE = 1 + WIDE_PICTURE_COLUMNS;
static constexpr std::size_t PICTURE_SIZE = PICTURE_LINE * WORLD_ROWS;

// The character that shows a cell.
static inline char Cell_character(std::int32_t cell) {
    const std::int32_t character = cell >= LABEL_OFFSET  ? '0' + (cell - LABEL_OFFSET)
                                   : cell >= 0           ? '+'
                                   : cell == CELL_BORDER ? 'X'
                                                         : '.';
    return static_cast<char>(character);
}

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

static const char *const ID_COLOURS[MAX_RECTANGLES] = {
    "\033[0;31m", "\033[0;32m", "\033[0;33m", "\033[0;34m", "\033[0;35m",
    "\033[0;36m", "\033[0;91m", "\033[0;92m", "\033[0;94m", "\033[0;95m",
};
static const char BORDER_ATTRIBUTES[] = "\033[0;1m"; // bold
static const char EMPTY_ATTRIBUTES[] = "\033[0;2m";  // dim
static const char RESET[] = "\033[0m";

// A styled line: every cell may bring its attributes, none longer than an
// id's colour, then its characters; a reset ends the line. Before the cells,
// the row's number in its own attributes.
static constexpr std::size_t STYLED_LINE = 1 + sizeof EMPTY_ATTRIBUTES - 1 + ROW_NUMBER_COLUMNS +
                                           WORLD_COLUMNS * (sizeof "\033[0;95m" - 1 + 2) +
                                           sizeof RESET - 1;
// Under the picture: the two lines of the column ruler and the line that
// says how many columns are hidden.
static constexpr std::size_t RULER_LINE =
    1 + sizeof EMPTY_ATTRIBUTES - 1 + ROW_NUMBER_COLUMNS + WIDE_PICTURE_COLUMNS + sizeof RESET - 1;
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
    if (cell >= LABEL_OFFSET) {
        return ID_COLOURS[cell - LABEL_OFFSET];
    }
    if (cell >= 0) {
        return ID_COLOURS[cell];
    }
    return cell == CELL_BORDER ? BORDER_ATTRIBUTES : EMPTY_ATTRIBUTES;
}

static char *Put(char *out, const char *text) {
    const std::size_t size = std::strlen(text);
    std::memcpy(out, text, size);
    return out + size;
}

// Puts the column ruler's line of the digit `place` (10: tens, 1: units)
// under the shown cells, a tens digit of 0 left blank.
static char *Put_ruler_line(char *out, const Picture_style &style, int place) {
    *out++ = '\n';
    if (style.colours) {
        out = Put(out, EMPTY_ATTRIBUTES);
    }
    if (style.row_numbers) {
        out = Put(out, "   ");
    }
    for (int column = 1; column <= style.shown_columns; ++column) {
        const int digit = column / place % 10;
        *out++ = place == 10 && digit == 0 ? ' ' : static_cast<char>('0' + digit);
        if (!style.narrow) {
            *out++ = ' ';
        }
    }
    if (style.colours) {
        out = Put(out, RESET);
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
                out = Put(out, EMPTY_ATTRIBUTES);
                current = EMPTY_ATTRIBUTES;
            }
            out += std::snprintf(out, ROW_NUMBER_COLUMNS + 1, "%2d ", row + 1);
        }
        for (std::int32_t column = 0; column < style.shown_columns; ++column) {
            const std::int32_t cell = matrix->cells[row][column];
            if (style.colours) {
                const char *attributes = Cell_attributes(cell);
                if (attributes != current) {
                    out = Put(out, attributes);
                    current = attributes;
                }
            }
            *out++ = Cell_character(cell);
            if (!style.narrow) {
                *out++ = ' ';
            }
        }
        if (style.colours) {
            out = Put(out, RESET);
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

// Whether the picture is the plain wide one, which pipes and files get.
static bool Plain_style() {
    const Picture_style &style = drawing.style;
    return !style.colours && !style.narrow && !style.row_numbers && !style.column_ruler &&
           style.shown_columns == WORLD_COLUMNS;
}

void Draw_matrix(const Matrix *matrix) {
    if (!Plain_style()) {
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
            if (y == top - 1) {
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

// Prints the plain picture of the list `head`, painting again only the rows
// that changed since the last one printed this way, or, when the turn
// `changed` nothing, the last one as it is. Returns false, having printed
// nothing, for a list that cannot be recorded as a shape.
static bool Draw_played(const Rect *head, bool changed) {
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

// The creation branch of a turn: the limit, then the overlap test, then the
// new node and its contact check.
static Rect *Create_rectangle(Rect *head, const Coordinate *command) {
    if (Rectangle_len(head) == MAX_RECTANGLES) {
        Say(REFUSAL_MESSAGE, LIMIT_REACHED_MESSAGE);
        return head;
    }
    if (Valid_action(head, command->x, command->y, command->h, command->l, NEW_RECT_ID) == 1) {
        return head;
    }
    Rect *added = Add_rect(head, command);
    if (added != head) {
        Collision_warning(added, added);
    }
    return added;
}

void Forget_played_world() {
    drawing.played.shown.known = false;
}

Rect *Apply_command(Rect *head, const Coordinate *command, Matrix *matrix) {
    // What the command changed in the world, which has settled since the
    // last one: only then can anything fall.
    Change change{nullptr, Shape{}};
    bool changed;
    switch (command->action) {
    case ACTION_CREATE: {
        Rect *before = head;
        head = Create_rectangle(head, command);
        changed = head != before;
        change.placed = head;
        break;
    }
    case ACTION_DELETE:
        changed = Remove_rectangle(&head, command, &change.left);
        break;
    default:
        change.placed = Move_at(head, command, &change.left);
        changed = change.placed != nullptr;
        break;
    }
    // The world settles and is drawn after every accepted command, refused or not.
    if (changed) {
        Let_fall(head, &change);
    }
    if (Plain_style() && Draw_played(head, changed)) {
        return head;
    }
    // Drawn through the matrix: the picture kept no longer shows the world.
    Forget_played_world();
    Initialize_matrix(matrix);
    Update_matrix(matrix, head);
    Draw_matrix(matrix);
    return head;
}
