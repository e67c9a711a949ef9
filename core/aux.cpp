/*
** Ids, counts, the hit tests, contact warnings, the empty matrix, and the
** console line reader with its help text.
*/
#include "aux.h"

#include "allocation.h"
#include "commands.h"
#include "console.h"
#include "draw_rectangle.h"
#include "messages.h"
#include "wall_clock.h"
#include "white_space.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

std::int32_t Random_id(const Rect *head) {
    // A Lehmer generator has full period, so every residue modulo 10 comes up
    // within finitely many draws and the search below always ends.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(Wall_clock_seconds()));
    unsigned used = 0;
    for (const Rect *node = head; node != nullptr; node = node->next) {
        assert(node->id >= 0 && node->id < MAX_RECTANGLES);
        used |= 1u << node->id;
    }
    assert(used != (1u << MAX_RECTANGLES) - 1 && "a full list has no free id");
    std::int32_t candidate = static_cast<std::int32_t>(generator() % MAX_RECTANGLES);
    while ((used >> candidate) & 1u) {
        candidate = static_cast<std::int32_t>(generator() % MAX_RECTANGLES);
    }
    return candidate;
}

Rect *Rectangle_at(Rect *head, std::int32_t x, std::int32_t y) {
    Coordinate point{};
    point.x = x;
    point.y = y;
    for (Rect *q = head; q != nullptr; q = q->next) {
        if (Is_there_a_rectangle(q, &point, POINT_TEST) == 0) {
            return q;
        }
    }
    return nullptr;
}

std::int32_t Rectangle_len(const Rect *head) {
    std::int32_t count = 0;
    for (; head != nullptr; head = head->next) {
        ++count;
    }
    return count;
}

// Returns a probe with the place and size of `rect` moved by (dx, dy), to be
// released by the caller, or null when it cannot be allocated.
static Coordinate *New_probe(const Rect *rect, std::int32_t dx, std::int32_t dy) {
    Coordinate *probe = static_cast<Coordinate *>(Allocate(sizeof(Coordinate)));
    if (probe != nullptr) {
        *probe = Coordinate{'\0', rect->x + dx, rect->y + dy, rect->l, rect->h, 0};
    }
    return probe;
}

int Collision_warning(const Rect *world, const Rect *rect) {
    // The probes are on the heap, not in the frame: a probe that cannot be
    // had ends the check with its own message, and that is part of what the
    // program does when memory runs out.
    Coordinate *below = New_probe(rect, 0, -1);
    if (below == nullptr) {
        Say(MEMORY_MESSAGE, "Error, insuficient memory (coordinate collision_warning)");
        return 0;
    }
    int count = 0;
    if (rect->y == 1 ||
        Valid_action(world, below->x, below->y, below->h, below->l, rect->id) == 1) {
        count = Collision_detection(world, rect);
    }
    Release(below);
    return count;
}

int Collision_detection(const Rect *world, const Rect *rect) {
    // One look at the list says which sides have a neighbour; a probe is made
    // for such a side only, and none at all when neither has one.
    bool on_the_right = false;
    bool on_the_left = false;
    for (const Rect *other = world; other != nullptr; other = other->next) {
        if (other->id != rect->id) {
            on_the_right |= Overlaps(other, rect->x + 1, rect->y, rect->l, rect->h);
            on_the_left |= Overlaps(other, rect->x - 1, rect->y, rect->l, rect->h);
        }
    }
    if (!on_the_right && !on_the_left) {
        return 0;
    }
    Coordinate *right = on_the_right ? New_probe(rect, 1, 0) : nullptr;
    if (on_the_right && right == nullptr) {
        Say(MEMORY_MESSAGE, "Error, insuficient memory (collision_dection1)");
        return 0;
    }
    Coordinate *left = on_the_left ? New_probe(rect, -1, 0) : nullptr;
    if (on_the_left && left == nullptr) {
        Say(MEMORY_MESSAGE, "Error, insuficient memory (collision_dection2)");
        Release(right);
        return 0;
    }
    int count = 0;
    for (const Rect *other = world; other != nullptr; other = other->next) {
        if (other->id == rect->id) {
            continue;
        }
        for (const bool side_right : {true, false}) {
            const Coordinate *probe = side_right ? right : left;
            if (probe != nullptr && Is_there_a_rectangle(other, probe, AREA_TEST) == 0) {
                Say_ids(
                    WARNING_MESSAGE,
                    side_right
                        ? "-> Warning, the rectangle # is now colliding with the # on the right\n"
                        : "-> Warning, the rectangle # is now colliding with the # on the left\n",
                    {rect->id, other->id});
                ++count;
            }
        }
    }
    Release(right);
    Release(left);
    return count;
}

static constexpr Matrix Make_empty_matrix() {
    Matrix matrix{};
    for (auto &row : matrix.cells) {
        for (std::int32_t &cell : row) {
            cell = CELL_EMPTY;
        }
    }
    return matrix;
}

// Copying a ready empty matrix lets the library's block copy clear it, the
// fastest way this runs once per command.
static constexpr Matrix EMPTY_MATRIX = Make_empty_matrix();

void Initialize_matrix(Matrix *matrix) {
    std::memcpy(matrix, &EMPTY_MATRIX, sizeof *matrix);
}

void Init_line_buffer(Line_buffer *line) {
    line->text = line->first;
    line->capacity = LINE_BUFFER_SIZE;
    line->first[0] = '\0';
}

void Free_line_buffer(Line_buffer *line) {
    if (line->text != line->first) {
        Release(line->text);
    }
    Init_line_buffer(line);
}

// Doubles the room of `line`, keeping its text. Returns false, with the line
// as it was, when the memory cannot be had.
static bool Grow_line_buffer(Line_buffer *line) {
    if (line->capacity > SIZE_MAX / 2) {
        return false;
    }
    std::size_t capacity = line->capacity * 2;
    char *text;
    if (line->text == line->first) {
        text = static_cast<char *>(Allocate(capacity));
        if (text != nullptr) {
            std::memcpy(text, line->first, line->capacity);
        }
    } else {
        text = static_cast<char *>(Reallocate(line->text, capacity));
    }
    if (text == nullptr) {
        return false;
    }
    line->text = text;
    line->capacity = capacity;
    return true;
}

// Takes the next line whole when it lies in the console's block as it is,
// after the white space that Get_str_input skips, holds no NUL and fits in
// `line`: the common case, read without going a byte at a time. Returns
// false, having taken nothing, in any other case.
static bool Take_whole_line(Console *input, Line_buffer *line) {
    const char *start = input->next;
    while (start < input->end && Is_space(static_cast<unsigned char>(*start))) {
        ++start;
    }
    if (start >= input->end) {
        return false;
    }
    const auto left = static_cast<std::size_t>(input->end - start);
    const auto *end = static_cast<const char *>(std::memchr(start, '\n', left));
    if (end == nullptr) {
        return false;
    }
    std::size_t length = static_cast<std::size_t>(end - start);
    if (length + 1 > line->capacity || std::memchr(start, '\0', length) != nullptr) {
        return false;
    }
    std::memcpy(line->text, start, length);
    // A carriage return that ends the line belongs to its line break.
    if (length > 0 && line->text[length - 1] == '\r') {
        --length;
    }
    line->text[length] = '\0';
    input->next = end + 1;
    return true;
}

int Get_str_input(Console *input, Line_buffer *line) {
    if (Take_whole_line(input, line)) {
        return 1;
    }
    int c = Console_next_byte(input);
    while (c != EOF && Is_space(c)) {
        c = Console_next_byte(input);
    }
    if (c == EOF) {
        line->text[0] = '\0';
        return 0;
    }
    std::size_t length = 0;
    bool keep = true; // false once a NUL or a lack of memory ends the text
    bool cut_short = false;
    for (; c != EOF && c != '\n'; c = Console_next_byte(input)) {
        if (!keep) {
            continue;
        }
        if (c == '\0') {
            keep = false;
            cut_short = true;
            continue;
        }
        if (length + 1 == line->capacity && !Grow_line_buffer(line)) {
            Say(MEMORY_MESSAGE, "\nError, insuficient memory (command line)\n");
            keep = false;
            cut_short = true;
            length = 0;
            continue;
        }
        line->text[length++] = static_cast<char>(c);
    }
    // A line cut short by a fault of either stream is not played.
    if (c == EOF && !Console_ended(input)) {
        line->text[0] = '\0';
        return 0;
    }
    // A carriage return that ends the line belongs to its line break.
    if (!cut_short && length > 0 && line->text[length - 1] == '\r') {
        --length;
    }
    line->text[length] = '\0';
    return 1;
}

void Str_to_lower(char *text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z') {
            *text = static_cast<char>(*text - 'A' + 'a');
        }
    }
}

void Print_commands() {
    Say_help(Help_text());
}
