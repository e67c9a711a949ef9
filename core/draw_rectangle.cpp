/*
** The rules that change the world (overlap, gravity, moves, deletions), the
** turn that applies one command, and the matrix and its printed picture.
*/
#include "draw_rectangle.h"

#include "aux.h"
#include "save_rectangle_coordinates.h"

#include <cstdio>
#include <cstring>

int Valid_action(const Rect *head, std::int32_t x, std::int32_t y, std::int32_t h, std::int32_t l,
                 std::int32_t skip_id) {
    for (const Rect *p = head; p != nullptr; p = p->next) {
        if (p->id == skip_id) {
            continue;
        }
        if (p->x < x + l && x < p->x + p->l && p->y < y + h && y < p->y + p->h) {
            if (skip_id == NEW_RECT_ID) {
                std::fputs("\nInvalid coordinates, there's a rectangle in the desired area\n",
                           stdout);
            }
            return 1;
        }
    }
    return 0;
}

int Update_rect(Rect *head) {
    // A rectangle that lands on one that has not fallen yet stops there for
    // this pass; the next pass lets both fall further.
    int moves;
    do {
        moves = 0;
        for (Rect *q = head; q != nullptr; q = q->next) {
            while (q->y > 1 && Valid_action(head, q->x, q->y - 1, q->h, q->l, q->id) == 0) {
                --q->y;
                Collision_warning(head, q);
                ++moves;
            }
        }
    } while (moves > 0);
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

void Move_rectangle(Rect *head, const Coordinate *command) {
    Rect *q = Rectangle_at(head, command);
    if (q == nullptr) {
        std::fputs("\nRectangle not found\n", stdout);
        return;
    }
    // Only the destination is tested, so a rectangle may pass over a
    // neighbour; y never changes here, gravity deals with a lost support.
    const std::int32_t p = command->p;
    if (command->action == 'r') {
        if (q->x + q->l + p > WORLD_COLUMNS + 1 ||
            Valid_action(head, q->x + p, q->y, q->h, q->l, q->id) == 1) {
            std::printf("\nIt's not possible to move the rectangle %d, %d positions to the right\n",
                        q->id, p);
            return;
        }
        q->x += p;
        Collision_warning(head, q);
    } else if (command->action == 'l') {
        if (q->x - p > 0 && Valid_action(head, q->x - p, q->y, q->h, q->l, q->id) == 0) {
            q->x -= p;
            Collision_warning(head, q);
        } else {
            std::printf("\nIt's not possible to move the rectangle %d, %d positions to the left\n",
                        q->id, p);
        }
    }
}

Rect *Delete_rectangle(Rect *head, const Coordinate *command) {
    if (head == nullptr) {
        std::fputs("\nRectangle not found\n", stdout);
        return nullptr;
    }
    if (Is_there_a_rectangle(head, command, POINT_TEST) == 0) {
        return Free_rect(head);
    }
    for (Rect *s = head; s->next != nullptr; s = s->next) {
        if (Is_there_a_rectangle(s->next, command, POINT_TEST) == 0) {
            s->next = Free_rect(s->next);
            return head;
        }
    }
    std::fputs("\nRectangle not found\n", stdout);
    return head;
}

void Update_matrix(Matrix *matrix, const Rect *head) {
    for (const Rect *r = head; r != nullptr; r = r->next) {
        for (std::int32_t j = 0; j < r->h; ++j) {
            std::int32_t *row = matrix->cells[r->y + j - 1];
            const bool edge_row = j == 0 || j == r->h - 1;
            for (std::int32_t i = 0; i < r->l; ++i) {
                const bool edge = edge_row || i == 0 || i == r->l - 1;
                row[r->x + i - 1] = edge ? CELL_BORDER : r->id;
            }
        }
        // The top-left inner cell; every side is at least 3, so it is inside.
        std::int32_t &label = matrix->cells[r->y + r->h - 3][r->x];
        if (label == r->id) {
            label = r->id + LABEL_OFFSET;
        }
    }
}

// Every cell prints as two characters; codes run from CELL_EMPTY (-2) to the
// largest label, so code + 2 indexes this table.
static constexpr char CELL_TEXT[][2] = {
    {'.', ' '}, {'X', ' '},                                     // empty, border
    {'+', ' '}, {'+', ' '}, {'+', ' '}, {'+', ' '}, {'+', ' '}, // inside 0-4
    {'+', ' '}, {'+', ' '}, {'+', ' '}, {'+', ' '}, {'+', ' '}, // inside 5-9
    {'0', ' '}, {'1', ' '}, {'2', ' '}, {'3', ' '}, {'4', ' '}, // labels 0-4
    {'5', ' '}, {'6', ' '}, {'7', ' '}, {'8', ' '}, {'9', ' '}, // labels 5-9
};

// Each of the 25 lines is a line break and 80 cells of two characters.
static constexpr std::size_t PICTURE_LINE = 1 + 2 * WORLD_COLUMNS;
static constexpr std::size_t PICTURE_SIZE = PICTURE_LINE * WORLD_ROWS;

void Draw_matrix(const Matrix *matrix) {
    char picture[PICTURE_SIZE];
    char *out = picture;
    for (std::int32_t row = WORLD_ROWS - 1; row >= 0; --row) {
        *out++ = '\n';
        for (const std::int32_t cell : matrix->cells[row]) {
            std::memcpy(out, CELL_TEXT[cell - CELL_EMPTY], 2);
            out += 2;
        }
    }
    std::fwrite(picture, 1, sizeof picture, stdout);
}

// The creation branch of a turn: the limit, then the overlap test, then the
// new node and its contact check.
static Rect *Create_rectangle(Rect *head, const Coordinate *command) {
    if (Rectangle_len(head) == MAX_RECTANGLES) {
        std::fputs(LIMIT_REACHED_MESSAGE, stdout);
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

Rect *Apply_command(Rect *head, const Coordinate *command, Matrix *matrix) {
    Initialize_matrix(matrix);
    switch (command->action) {
    case 'c':
        head = Create_rectangle(head, command);
        break;
    case 'd':
        head = Delete_rectangle(head, command);
        break;
    default:
        Move_rectangle(head, command);
        break;
    }
    // The world settles and is drawn after every accepted command, refused or not.
    Update_rect(head);
    Update_matrix(matrix, head);
    Draw_matrix(matrix);
    return head;
}
