/*
** Making, copying and freeing rectangle nodes and command records. Nothing
** else in the program allocates or releases one, so their lives show in
** these lines. Add_rect draws a new node's id with aux's Random_id.
*/
#include "save_rectangle_coordinates.h"

#include "allocation.h"
#include "aux.h"
#include "messages.h"

#include <cstdio>

Rect *Add_rect(Rect *head, const Coordinate *command) {
    Rect *node = static_cast<Rect *>(Allocate(sizeof(Rect)));
    if (node == nullptr) {
        Say(MEMORY_MESSAGE, "\nError memory allocation, rectangle\n");
        return head;
    }
    node->x = command->x;
    node->y = command->y;
    node->l = command->l;
    node->h = command->h;
    // Drawn from the list as it was, so the new node cannot collide with itself.
    node->id = Random_id(head);
    node->next = head;
    return node;
}

Rect *Copy_rect_list(const Rect *head, bool *failed) {
    Rect *copy = nullptr;
    Rect **last = &copy;
    for (const Rect *r = head; r != nullptr; r = r->next) {
        Rect *node = static_cast<Rect *>(Allocate(sizeof(Rect)));
        if (node == nullptr) {
            *failed = true;
            return Free_all_rect(copy);
        }
        *node = *r;
        node->next = nullptr;
        *last = node;
        last = &node->next;
    }
    return copy;
}

Rect *Free_rect(Rect *node) {
    Rect *next = node->next;
    Release(node);
    return next;
}

Rect *Free_all_rect(Rect *head) {
    while (head != nullptr) {
        head = Free_rect(head);
    }
    return nullptr;
}

Coordinate *New_command_record() {
    // On the heap, not in a frame: a record that cannot be had ends the
    // program with this message and status 1, which is part of what it does.
    Coordinate *record = static_cast<Coordinate *>(Allocate(sizeof(Coordinate)));
    if (record == nullptr) {
        Say(MEMORY_MESSAGE, "Error, insuficient memory (coordinate)");
        return nullptr;
    }
    *record = Coordinate{};
    return record;
}

void Free_command_record(Coordinate *record) {
    Release(record);
}
