/*
** Making and freeing rectangle nodes. Nothing else in the program allocates
** or releases a Rect, so a node's life is visible in these few lines.
*/
#include "save_rectangle_coordinates.h"

#include "allocation.h"
#include "aux.h"

#include <cstdio>

Rect *Add_rect(Rect *head, const Coordinate *command) {
    Rect *node = static_cast<Rect *>(Allocate(sizeof(Rect)));
    if (node == nullptr) {
        std::fputs("\nError memory allocation, rectangle\n", stdout);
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
