/*
** The rules that change the world (overlap, gravity, moves, deletions), the
** turn that applies one command, and the matrix; the picture printed of it
** is picture.cpp's.
*/
#include "draw_rectangle.h"

#include "aux.h"
#include "commands.h"
#include "messages.h"
#include "picture.h"
#include "save_rectangle_coordinates.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

// The first rectangle of the list, other than `skip_id`, that overlaps the
// area at (x, y), l columns long and h rows high, or null.
static const Rect *In_the_way(const Rect *head, std::int32_t x, std::int32_t y, std::int32_t h,
                              std::int32_t l, std::int32_t skip_id) {
    for (const Rect *p = head; p != nullptr; p = p->next) {
        if (p->id != skip_id && Overlaps(p, x, y, l, h)) {
            return p;
        }
    }
    return nullptr;
}

int Valid_action(const Rect *head, std::int32_t x, std::int32_t y, std::int32_t h, std::int32_t l,
                 std::int32_t skip_id) {
    const Rect *taken = In_the_way(head, x, y, h, l, skip_id);
    if (taken == nullptr) {
        return 0;
    }
    if (skip_id == NEW_RECT_ID) {
        Say_refused(IN_THE_WAY, taken->id,
                    "\nInvalid coordinates, there's a rectangle in the desired area\n", {});
    }
    return 1;
}

namespace {

// Where a rectangle is: the area a command takes a rectangle from, or one
// vacates as it falls.
struct Shape {
    std::int32_t x, y, l, h; // h 0: no rectangle
};

// What one command did to a world where every rectangle rested: the
// rectangle it made or moved (null for none) and the area it took a
// rectangle from (h 0 for none).
struct Change {
    const Rect *placed;
    Shape vacated;
};

// A fall of one pass of gravity: the area the rectangle left and its place
// in the list.
struct Fall {
    Shape vacated;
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

// Whether `q` stood on the area `vacated`: the step down from q meets it.
static bool Stood_on(const Rect *q, const Shape &vacated) {
    return Overlaps(q, vacated.x, vacated.y + 1, vacated.l, vacated.h);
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
        if (before.falls[i].position > position && Stood_on(q, before.falls[i].vacated)) {
            return true;
        }
    }
    for (int i = 0; i < now.count; ++i) {
        if (Stood_on(q, now.falls[i].vacated)) {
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

static void Note_fall(Pass_falls *falls, const Shape &vacated, int position) {
    falls->last = position;
    if (falls->count == static_cast<int>(std::size(falls->falls))) {
        falls->too_many = true;
        return;
    }
    falls->falls[falls->count++] = Fall{vacated, position};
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
    } else if (change->vacated.h != 0) {
        Note_fall(before, change->vacated, INT32_MAX);
    }
    const Rect *placed = change != nullptr ? change->placed : nullptr;
    // A new rectangle held nothing up where it was made: what stands on that
    // spot rested before on something else, and still does.
    const bool placed_is_new = change != nullptr && change->vacated.h == 0;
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
            const Shape vacated{q->x, q->y, q->l, q->h};
            const std::int32_t row = Resting_row(head, q);
            if (row < q->y) {
                q->y = row;
                // A new one's spot is noted only if something has fallen
                // onto it before it fell.
                if (!(is_placed && placed_is_new && now->count == 0)) {
                    Note_fall(now, vacated, position);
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

static const char NOT_FOUND[] = "\nRectangle not found\n";

// Moves the rectangle containing the command's point by its p columns when
// the destination is inside the world and free. Returns it, with the area it
// left in `vacated`, when it moved; otherwise null, having printed why not.
static Rect *Move_at(Rect *head, const Coordinate *command, bool right, Shape *vacated) {
    Rect *q = Rectangle_at(head, command->x, command->y);
    if (q == nullptr) {
        Say_refused(NO_RECTANGLE_THERE, -1, NOT_FOUND, {});
        return nullptr;
    }
    // Only the destination is tested, so a rectangle may pass over a
    // neighbour; y never changes here, gravity deals with a lost support.
    const std::int32_t p = command->p;
    const std::int32_t x = right ? q->x + p : q->x - p;
    const bool inside = right ? x + q->l - 1 <= WORLD_COLUMNS : x >= 1;
    if (!inside || Valid_action(head, x, q->y, q->h, q->l, q->id) == 1) {
        // The world's own test decides; the rectangle it met is named for the why.
        const Rect *taken = inside ? In_the_way(head, x, q->y, q->h, q->l, q->id) : nullptr;
        Say_refused(inside ? IN_THE_WAY : OFF_THE_WORLD, taken != nullptr ? taken->id : -1,
                    right
                        ? "\nIt's not possible to move the rectangle #, # positions to the right\n"
                        : "\nIt's not possible to move the rectangle #, # positions to the left\n",
                    {q->id, p});
        return nullptr;
    }
    *vacated = Shape{q->x, q->y, q->l, q->h};
    q->x = x;
    Collision_warning(head, q);
    return q;
}

void Move_rectangle(Rect *head, const Coordinate *command) {
    Shape vacated;
    if (command->action == ACTION_MOVE_RIGHT || command->action == ACTION_MOVE_LEFT) {
        Move_at(head, command, command->action == ACTION_MOVE_RIGHT, &vacated);
    }
}

// Deletes the rectangle containing the command's point from the list at
// `head`, putting the area it held in `vacated`, and returns whether one did;
// prints "Rectangle not found" when none does.
static bool Remove_rectangle(Rect **head, const Coordinate *command, Shape *vacated) {
    // Walking the links rather than the nodes unlinks the head like any other.
    for (Rect **link = head; *link != nullptr; link = &(*link)->next) {
        const Rect *r = *link;
        if (Is_there_a_rectangle(r, command, POINT_TEST) == 0) {
            *vacated = Shape{r->x, r->y, r->l, r->h};
            *link = Free_rect(*link);
            return true;
        }
    }
    Say_refused(NO_RECTANGLE_THERE, -1, NOT_FOUND, {});
    return false;
}

Rect *Delete_rectangle(Rect *head, const Coordinate *command) {
    Shape vacated;
    Remove_rectangle(&head, command, &vacated);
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
        std::int32_t &label = matrix->cells[Label_row(r->y, r->h) - 1][r->x];
        if (label == r->id) {
            label = r->id + LABEL_OFFSET;
        }
    }
}

void Draw_matrix(const Matrix *matrix) {
    Print_matrix_picture(matrix);
}

// The creation branch of a turn: the limit, then the overlap test, then the
// new node and its contact check.
static Rect *Create_rectangle(Rect *head, const Coordinate *command) {
    if (Rectangle_len(head) == MAX_RECTANGLES) {
        Say_refused(WORLD_FULL, -1, LIMIT_REACHED_MESSAGE, {});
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

Rect *Play_command(Rect *head, const Coordinate *command, bool *changed_world) {
    // What the command changed in the world, which has settled since the
    // last one: only then can anything fall.
    Change change{nullptr, Shape{}};
    bool changed = false;
    const Command *row = Command_of_action(command->action);
    assert(row != nullptr && "only an accepted command is played");
    // Every kind is named and there is no default: a command added to the
    // table without its play here does not build.
    switch (row != nullptr ? row->kind : COMMAND_HELP) {
    case COMMAND_CREATE: {
        Rect *before = head;
        head = Create_rectangle(head, command);
        changed = head != before;
        change.placed = head;
        break;
    }
    case COMMAND_DELETE:
        changed = Remove_rectangle(&head, command, &change.vacated);
        break;
    case COMMAND_MOVE_RIGHT:
    case COMMAND_MOVE_LEFT:
        change.placed = Move_at(head, command, row->kind == COMMAND_MOVE_RIGHT, &change.vacated);
        changed = change.placed != nullptr;
        break;
    case COMMAND_HELP:
    case COMMAND_EXIT:
        // The reader answers these itself; they change nothing.
        break;
    }
    if (changed) {
        Let_fall(head, &change);
    }
    *changed_world = changed;
    return head;
}

Rect *Apply_command(Rect *head, const Coordinate *command, Matrix *matrix) {
    // The world settles and is drawn after every accepted command, refused or not.
    bool changed = false;
    head = Play_command(head, command, &changed);
    if (Picture_is_plain() && Print_played_picture(head, changed)) {
        return head;
    }
    // Drawn through the matrix: the picture kept no longer shows the world.
    Forget_played_world();
    Initialize_matrix(matrix);
    Update_matrix(matrix, head);
    Draw_matrix(matrix);
    return head;
}
