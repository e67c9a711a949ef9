/*
** rectworld_selftest: four fixed scenarios run against the core (creation
** limit, world limits and sizes, creation over a rectangle, refused moves).
*/
#include "allocation.h"
#include "aux.h"
#include "command_line.h"
#include "command_reader.h"
#include "console.h"
#include "draw_rectangle.h"
#include "output.h"
#include "save_rectangle_coordinates.h"

#include <cstring>
#include <string_view>

static void Set_record(Coordinate *command, char action, std::int32_t x, std::int32_t y,
                       std::int32_t l, std::int32_t h, std::int32_t p) {
    *command = Coordinate{action, x, y, l, h, p};
}

// Adds a rectangle at the record's place when that place is free.
static Rect *Add_if_free(Rect *list, const Coordinate *command) {
    if (Valid_action(list, command->x, command->y, command->h, command->l, NEW_RECT_ID) == 0) {
        list = Add_rect(list, command);
    }
    return list;
}

// Counts the nodes with a loop of its own, so the verdict does not rest on
// the Rectangle_len under test.
static std::int32_t List_size(const Rect *head) {
    std::int32_t size = 0;
    for (; head != nullptr; head = head->next) {
        ++size;
    }
    return size;
}

static int Max_rectangles(Coordinate *command, Matrix *matrix) {
    Put_text("\n1st Test, checking how many rectangles can the user create\n");
    Initialize_matrix(matrix);
    Rect *list = nullptr;
    for (std::int32_t i = 1; i <= 14; ++i) {
        Set_record(command, ACTION_CREATE, 3 * i, 1, 3, i + 3, 0);
        if (Rectangle_len(list) == MAX_RECTANGLES) {
            Put_text(LIMIT_REACHED_MESSAGE);
        } else {
            list = Add_if_free(list, command);
        }
    }
    // Drawn as created: no gravity and no contact check here.
    Update_matrix(matrix, list);
    Draw_matrix(matrix);
    const int result = List_size(list) == MAX_RECTANGLES ? 0 : 1;
    Free_all_rect(list);
    return result;
}

namespace {

struct Boundary_case {
    const char *heading; // null: none
    const char *line;
    const char *error; // with its line break
};

} // namespace

static constexpr std::size_t CASE_LINE_SIZE = 18;

static constexpr Boundary_case BOUNDARY_CASES[] = {
    {"\nx is lower than 1:", "create -1,1+3,5",
     "\nError, creating a rectangle with the x lower than 1\n"},
    {"\nx is greater than 80:", "create 81,1+3,5",
     "\nError, creating a rectangle with the x greater than 80\n"},
    {"\ny is lower than 1:", "create 1,-1+3,5",
     "\nError, creating a rectangle with the y lower than 1\n"},
    {nullptr, "create 1,26+3,5", "\nError, creating a rectangle with the y greater than 25\n"},
    {"\nIncorret height and length, should be greater than 2:", "create 1,1+1,5",
     "\nError, creating a rectangle with an invalid length\n"},
    {nullptr, "create 1,1+3,1", "\nError, creating a rectangle with an invalid height\n"},
    {"\nValid x and y values but h, l or h and l invalid(s):", "create 76,1+6,5",
     "\nError, creating a rectangle with an invalid size, invalid length\n"},
    {nullptr, "create 1,22+5,5",
     "\nError, creating a rectangle with an invalid size, invalid height\n"},
    {nullptr, "create 76,22+6,5",
     "\nError, creating a rectangle with an invalid size, invalid height and length\n"},
};

static constexpr bool Lines_fit() {
    for (const Boundary_case &c : BOUNDARY_CASES) {
        if (std::string_view(c.line).size() >= CASE_LINE_SIZE) {
            return false;
        }
    }
    return true;
}
static_assert(Lines_fit(), "every case line must fit the line buffer");

static int Outside_boundaries(Coordinate *command) {
    Put_text("\n\n2nd Test, checking the \"world\" limits and sizes\n");
    // On the heap, not in the frame: a buffer that cannot be had fails the
    // scenario with its own message.
    char *line = static_cast<char *>(Allocate(CASE_LINE_SIZE));
    if (line == nullptr) {
        Put_text("\nError while allocating memory (2nd test creating and moving)\n");
        return 1;
    }
    int result = 0;
    // Every case runs, whatever the earlier ones gave; each must be refused.
    for (const Boundary_case &c : BOUNDARY_CASES) {
        if (c.heading != nullptr) {
            Put_text(c.heading);
        }
        std::memcpy(line, c.line, std::strlen(c.line) + 1);
        if (Command_verify(line, command) == 0) {
            Put_text(c.error);
            result = 1;
        }
    }
    Release(line);
    return result;
}

static int Rectangle_areas(Coordinate *command, Matrix *matrix) {
    Put_text("\n3rd Test, checking if the user can create a rectangle over another rectangle\n");
    Initialize_matrix(matrix);
    Set_record(command, ACTION_CREATE, 1, 1, 12, 5, 0);
    Rect *list = Add_if_free(nullptr, command);
    int result = 0;
    // Both overlap the first one, the second by a single cell.
    const std::int32_t places[][2] = {{8, 3}, {12, 5}};
    for (const auto &place : places) {
        Set_record(command, ACTION_CREATE, place[0], place[1], 12, 5, 0);
        if (Valid_action(list, command->x, command->y, command->h, command->l, NEW_RECT_ID) == 0) {
            list = Add_rect(list, command);
            Put_text("\nError creating an rectangle over another, test 1\n");
            result = 1;
        }
    }
    if (List_size(list) > 1) {
        result = 1;
    }
    Free_all_rect(list);
    return result;
}

static int Moving_rectangle(Coordinate *command, Matrix *matrix) {
    Put_text("\n4th Test, checking if the user can move to wrong directions\n");
    Initialize_matrix(matrix);
    Set_record(command, ACTION_CREATE, 1, 1, 3, 3, 0);
    Rect *list = Add_if_free(nullptr, command);
    Set_record(command, ACTION_CREATE, 4, 1, 3, 5, 0);
    list = Add_if_free(list, command);
    // A is at x 1 and B at x 4: three moves run into A, B or the left edge,
    // and the last one moves B two columns to the right.
    struct Move {
        std::int32_t x, p;
        char action;
    };
    const Move moves[] = {{1, 1, ACTION_MOVE_RIGHT},
                          {1, 1, ACTION_MOVE_LEFT},
                          {4, 1, ACTION_MOVE_LEFT},
                          {4, 2, ACTION_MOVE_RIGHT}};
    for (const Move &move : moves) {
        Set_record(command, move.action, move.x, 1, 0, 0, move.p);
        Move_rectangle(list, command);
    }
    int result = 0;
    // A node that was never made counts as one in the wrong place.
    if (list == nullptr || list->x != 6) {
        Put_text("\nError while moving the 2nd rectangle\n");
        result = 1;
    }
    if (list == nullptr || list->next == nullptr || list->next->x != 1) {
        Put_text("\nError while moving the 1st rectangle, it wasn't supposed to move\n");
        result = 1;
    }
    if (List_size(list) != 2) {
        result = 1;
    }
    Free_all_rect(list);
    return result;
}

static void Print_rule(int dashes) {
    Put_output("\n", 1);
    for (int i = 0; i < dashes; ++i) {
        Put_output("-", 1);
    }
    Put_output("\n", 1);
}

// Prints a scenario's line of the results: `heading`, then its verdict.
static void Say_verdict(const char *heading, int result) {
    Put_text(heading);
    Put_text(result == 0 ? "Sucess!\n" : "Failed.\n");
}

static const Program_description SELFTEST = {
    "rectworld_selftest",
    "Runs four fixed scenarios against rectworld's core and prints what the\n"
    "core prints, then a verdict for each. It reads no input. The manual:\n"
    "man 6 rectworld_selftest.\n",
    {},
    0,
};

int main(int argc, char *argv[]) {
    bool options_given[MOST_OPTIONS];
    const int answered = Answer_command_line(argc, argv, &SELFTEST, options_given);
    if (answered >= 0) {
        return answered;
    }
    Coordinate *command = New_command_record();
    if (command == nullptr) {
        Finish_output("rectworld_selftest");
        return 1;
    }
    Matrix matrix;
    Print_rule(90);
    Put_text("\nStarting tests, here you will se the output from every function and after that, "
             "the result\n");
    Print_rule(90);

    const int results[] = {Max_rectangles(command, &matrix), Outside_boundaries(command),
                           Rectangle_areas(command, &matrix), Moving_rectangle(command, &matrix)};

    Put_output("\n", 1);
    Print_rule(27);
    Put_text("\n\tRESULTS\n");
    Print_rule(27);
    Say_verdict("\n1st test, maximum number of rectangles: ", results[0]);
    Say_verdict("\n2nd test, world boundaries: ", results[1]);
    Say_verdict("\n3rd test, rectangles over rectangles: ", results[2]);
    Say_verdict("\n4th test, moving rectangles: ", results[3]);
    Free_command_record(command);
    // A report that could not be written, or a failed scenario, fails the run.
    int status = Finish_output("rectworld_selftest");
    for (const int result : results) {
        if (result != 0) {
            status = 1;
        }
    }
    return status;
}
