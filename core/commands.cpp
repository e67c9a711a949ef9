/*
** The command table's look-ups, and the help text made from its rows.
*/
#include "commands.h"

#include <cstring>

const Command *Command_of_word(const char *word, std::size_t size) {
    for (const Command &command : COMMANDS) {
        if (size == command.size && std::memcmp(word, command.word, size) == 0) {
            return &command;
        }
    }
    return nullptr;
}

// Appends `text` and a line break at *end.
static char *Append_line(char *end, const char *text) {
    const std::size_t size = std::strlen(text);
    std::memcpy(end, text, size);
    end[size] = '\n';
    return end + size + 1;
}

// The help text's size, its lines' breaks and its '\0' included.
static constexpr std::size_t Help_size() {
    std::size_t size = sizeof "(x,y >=1, x <= 80 and y <= 25)\n";
    for (const Command &command : COMMANDS) {
        for (const char *at = command.help; *at != '\0'; ++at) {
            ++size;
        }
        ++size;
    }
    return size;
}

const char *Help_text() {
    // Made once, at the first help, and kept: it is sent from where it lies.
    static char text[Help_size()];
    if (text[0] == '\0') {
        char *end = Append_line(text, "(x,y >=1, x <= 80 and y <= 25)");
        for (const Command &command : COMMANDS) {
            if (command.action != '\0') {
                end = Append_line(end, command.help);
            }
        }
        end = Append_line(end, COMMANDS[COMMAND_EXIT].help);
        end = Append_line(end, COMMANDS[COMMAND_HELP].help);
        *end = '\0';
    }
    return text;
}
