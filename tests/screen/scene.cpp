/*
** The tests' scenes: turns played through the reader and the world as the
** program plays them, their messages logged as the screen logs them.
*/
#include "scene.h"

#include "capture.h"

#include "aux.h"
#include "command_reader.h"
#include "commands.h"
#include "draw_rectangle.h"
#include "messages.h"
#include "output.h"
#include "save_rectangle_coordinates.h"

#include <gtest/gtest.h>

#include <cstring>

// A test opens a scene, plays lines, draws, then reads the grid back as text, as letters for its
// looks, or as the bytes written for it. The scene points at the list member of Test_scene, so a
// turn may change the head, but the struct must not be moved while open. Play changes the list and
// the log, and only Draw draws the grid, so the readers show the last drawing, not the last turn.
// The message style is set outside the struct, so closing puts it back to plain.
static const char PROMPT_SHOWN[] =
    "\n\nYour command (or \"exit\" to leave and \"help\" for a user manual): ";

void Open_test_scene(Test_scene *test, bool colours) {
    test->scene = Screen_scene{};
    test->scene.list = &test->list;
    test->scene.colours = colours;
    test->scene.prompt = PROMPT_SHOWN;
    test->grid = Grid{};
    test->grid.colours = colours;
    std::strcpy(test->grid.strings.clear_line, "\033[K");
    // The messages in their colours, as the program prints them at a
    // colour terminal.
    Set_message_style(colours, false);
    Forget_played_world();
    Make_scene_world(&test->scene);
}

void Close_test_scene(Test_scene *test) {
    test->list = Free_all_rect(test->list);
    Free_grid(&test->grid);
    Set_message_style(false, false);
}

// Keeps what a turn says, as the screen hears it.
static void Hear(void *context, const Said &said) {
    Keep_said(static_cast<Said_kept *>(context), said.kind, said.text);
}

// The copy is lowered and handed over writable, while the echo logs the line as typed. A refused
// line leaves the list alone but is still logged, with whatever was said of it; so is exit, which
// plays nothing here.
void Play(Test_scene *test, const std::string &line) {
    std::string text = line;
    Str_to_lower(text.data());
    static Said_kept said;
    said.size = 0;
    said.count = 0;
    const Said_receiver hearing{Hear, &said};
    Set_said_receiver(&hearing);
    Coordinate command{};
    if (Command_verify(text.data(), &command) == 0) {
        // The length is measured after the check, which had the buffer writable: text.size() would
        // not follow a NUL put into it.
        const Command *word = Command_of_word(text.data(), std::strlen(text.data()));
        if (word != nullptr && word->kind == COMMAND_HELP) {
            Say(HELP_MESSAGE, "\nList of commands:\n");
            Print_commands();
        } else if (word == nullptr || word->kind != COMMAND_EXIT) {
            bool changed = false;
            test->list = Play_command(test->list, &command, &changed);
        }
    }
    // The receiver is a local of this call, so it must be unset before the return, or a later
    // message would go through a dangling pointer.
    Set_said_receiver(nullptr);
    Screen_line echo{};
    Add_text(&echo, "> " + line, LOOK_PLAIN);
    Log_turn(&test->scene.log, &echo, said, Messages_coloured(), Help_columns());
    // As the screen takes each turn before the next line.
    Take_the_turn(&test->scene);
}

void Draw(Test_scene *test, int rows, int columns, const std::string &typed) {
    // An unchanged size keeps the grid as the last drawing left it.
    if (test->grid.rows != rows || test->grid.columns != columns) {
        ASSERT_TRUE(Size_grid(&test->grid, rows, columns));
    }
    Screen_scene *scene = &test->scene;
    Clear_preview(&scene->preview);
    if (!typed.empty()) {
        Preview_line(&scene->preview, typed.data(), typed.size(), test->list);
    }
    Draw_scene(scene, &test->grid);
}

std::vector<std::string> Grid_text(const Grid &grid) {
    std::vector<std::string> rows;
    for (int row = 0; row < grid.rows; ++row) {
        std::string text;
        for (int column = 0; column < grid.columns; ++column) {
            text += grid.wanted[row * grid.columns + column].character;
        }
        // A row of blanks finds npos, and npos + 1 wraps to 0, so the whole row is erased to "".
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

std::string Grid_looks(const Grid &grid, int row) {
    // p plain, d dim, b bold, 0-9 an id's colour, r refusal, w warning,
    // s status, g ghost.
    static const char LETTERS[LOOK_COUNT + 1] = "pdb0123456789rwsg";
    std::string looks;
    for (int column = 0; column < grid.columns; ++column) {
        const Cell cell = grid.wanted[row * grid.columns + column];
        // A blank with a look of its own keeps its letter: two blank status cells read "ss".
        looks += cell.character == ' ' && cell.look == LOOK_PLAIN ? ' ' : LETTERS[cell.look];
    }
    looks.erase(looks.find_last_not_of(' ') + 1);
    return looks;
}

static void Onto_the_string(void *context, const char *bytes, std::size_t size) {
    static_cast<std::string *>(context)->append(bytes, size);
}

std::string Written_changes(Grid *grid, int first, int end, std::size_t *counted) {
    std::string written;
    const Byte_sink sink = {Onto_the_string, &written};
    const std::size_t count = Write_changes(grid, first, end, &sink);
    if (counted != nullptr) {
        *counted = count;
    }
    return written;
}
