/*
** The commands, each described once: its word, its action letter, the form
** of what follows it, its fields and where each may lie, its line of the
** help text, and the kind that the world plays. The reader, the help, Tab,
** the preview and the fuzz targets all read this one table.
*/
#pragma once

#include "rectworld.h"

#include <cstddef>
#include <cstdint>

// What the world does with a command. Every switch on a kind names every
// kind and has no default, so a kind added here without the world's
// handling for it is a warning, and an error in the builds we test.
enum Command_kind : std::uint8_t {
    COMMAND_CREATE,
    COMMAND_MOVE_RIGHT,
    COMMAND_MOVE_LEFT,
    COMMAND_DELETE,
    COMMAND_HELP,
    COMMAND_EXIT,
};
inline constexpr int COMMAND_KINDS = 6;

// A number of the argument word and where it may lie: from `least` to
// `most`, less the value of the field `less_field` (-1: none) before it.
struct Command_field {
    char name; // 'x', 'y', 'l', 'h' or 'p'
    std::int32_t least;
    std::int32_t most;
    int less_field;
};

// The most fields an argument word has.
inline constexpr int MOST_FIELDS = 4;

struct Command {
    const char *word;
    std::size_t size;
    char action; // '\0' for help and exit, which take nothing
    Command_kind kind;
    const char *form; // what follows the word, as Tab and the preview show it
    // The argument word's '+'-parts and, in each, its ','-fields: a move's
    // p is its second part whole, not split at ','.
    int parts;
    int field_count;
    Command_field fields[MOST_FIELDS];
    const char *help; // its line of the help text, without the line break
};

inline constexpr Command_field X_FIELD = {'x', 1, WORLD_COLUMNS, -1};
inline constexpr Command_field Y_FIELD = {'y', 1, WORLD_ROWS, -1};

// In the order Tab lists them.
inline constexpr Command COMMANDS[] = {
    {"create",
     6,
     ACTION_CREATE,
     COMMAND_CREATE,
     " x,y+l,h",
     2,
     4,
     {X_FIELD, Y_FIELD, {'l', MIN_SIDE, WORLD_COLUMNS + 1, 0}, {'h', MIN_SIDE, WORLD_ROWS + 1, 1}},
     "-> create x,y+l,h - Creates a rectangle where (x,y) are the coordinates of the bottom-left "
     "corner, and (l,h) are the length and height, respectively."},
    {"moveright",
     9,
     ACTION_MOVE_RIGHT,
     COMMAND_MOVE_RIGHT,
     " x,y+p",
     2,
     3,
     {X_FIELD, Y_FIELD, {'p', 1, MAX_DISTANCE, -1}, {}},
     "-> moveright x,y+p - Moves the rectangle located at coordinates (x,y) to the right by p "
     "positions."},
    {"moveleft",
     8,
     ACTION_MOVE_LEFT,
     COMMAND_MOVE_LEFT,
     " x,y+p",
     2,
     3,
     {X_FIELD, Y_FIELD, {'p', 1, MAX_DISTANCE, -1}, {}},
     "-> moveleft x,y+p - Moves the rectangle containing the point (x,y) to the left by p "
     "positions."},
    {"delete",
     6,
     ACTION_DELETE,
     COMMAND_DELETE,
     " x,y",
     1,
     2,
     {X_FIELD, Y_FIELD, {}, {}},
     "-> delete x,y - Delete the rectangle containning the point (x,y)."},
    {"help", 4, '\0', COMMAND_HELP, "", 0, 0, {}, "-> help"},
    {"exit", 4, '\0', COMMAND_EXIT, "", 0, 0, {}, "-> exit"},
};
inline constexpr int COMMAND_COUNT = static_cast<int>(sizeof COMMANDS / sizeof COMMANDS[0]);

// Each row has a kind of its own, in the kinds' order, so that a row is
// never played as another; and its word's size is the word's.
constexpr bool Commands_are_whole() {
    if (COMMAND_COUNT != COMMAND_KINDS) {
        return false;
    }
    for (int at = 0; at < COMMAND_COUNT; ++at) {
        const Command &command = COMMANDS[at];
        std::size_t size = 0;
        while (command.word[size] != '\0') {
            ++size;
        }
        if (command.kind != at || size != command.size ||
            (command.action == '\0') != (command.parts == 0)) {
            return false;
        }
    }
    return true;
}
static_assert(Commands_are_whole(),
              "every command has its own kind, in order, and its word's size");

// The row of the command whose action letter is `action`, or null.
constexpr const Command *Command_of_action(char action) {
    for (const Command &command : COMMANDS) {
        if (action != '\0' && command.action == action) {
            return &command;
        }
    }
    return nullptr;
}

// The row of the command whose word is the `size` bytes at `word` (lower
// case), or null.
const Command *Command_of_word(const char *word, std::size_t size);

// The help text: the line of the coordinates' bounds, then each command's
// line in the table's order, but exit's before help's, as the program has
// always printed them; each line ends with a line break. It lasts.
const char *Help_text();
