/*
** The looks of the program's text at a terminal, in one table: the
** picture's borders, ids and empty cells, the messages' refusals and
** warnings, the hints, and the screen's status line and ghosts. Each look
** has its attributes (an SGR sequence's parameters), written to a terminal
** after a reset, and read back from what the program printed.
*/
#pragma once

#include <cstdint>
#include <string_view>

// How text looks: the attributes its characters are drawn with.
enum Look : std::uint8_t {
    LOOK_PLAIN,
    LOOK_DIM,    // empty cells, rulers, row numbers, hints
    LOOK_BORDER, // rectangles' borders: bold
    LOOK_ID,     // LOOK_ID + id: a rectangle's inside and label, in its colour
    LOOK_REFUSAL = LOOK_ID + 10,
    LOOK_WARNING,
    LOOK_STATUS, // the status line: reverse video
    // What a line would do before Enter: reverse video.
    LOOK_GHOST,
    LOOK_COUNT,
};

struct Look_row {
    const char *parameters;  // "1;31": bold red
    const char *after_reset; // ESC [ 0 ; parameters m: the look whatever was on before
    const char *alone;       // ESC [ parameters m, as the messages start theirs
};

// Bold, in colours that none of the rectangles' borders have, for the
// messages; the ids in six colours and their bright forms.
inline constexpr Look_row LOOKS[LOOK_COUNT] = {
    {"", "\033[0m", "\033[0m"},
    {"2", "\033[0;2m", "\033[2m"},
    {"1", "\033[0;1m", "\033[1m"},
    {"31", "\033[0;31m", "\033[31m"},
    {"32", "\033[0;32m", "\033[32m"},
    {"33", "\033[0;33m", "\033[33m"},
    {"34", "\033[0;34m", "\033[34m"},
    {"35", "\033[0;35m", "\033[35m"},
    {"36", "\033[0;36m", "\033[36m"},
    {"91", "\033[0;91m", "\033[91m"},
    {"92", "\033[0;92m", "\033[92m"},
    {"94", "\033[0;94m", "\033[94m"},
    {"95", "\033[0;95m", "\033[95m"},
    {"1;31", "\033[0;1;31m", "\033[1;31m"},
    {"1;33", "\033[0;1;33m", "\033[1;33m"},
    {"7", "\033[0;7m", "\033[7m"},
    {"7", "\033[0;7m", "\033[7m"},
};

// The reset that ends every look.
inline constexpr char LOOK_RESET[] = "\033[0m";

// Each row's two sequences are made of its parameters.
constexpr bool Looks_agree() {
    for (const Look_row &row : LOOKS) {
        const std::string_view parameters = row.parameters;
        const std::string_view after_reset = row.after_reset;
        const std::string_view alone = row.alone;
        if (parameters.empty()) {
            if (after_reset != LOOK_RESET || alone != LOOK_RESET) {
                return false;
            }
            continue;
        }
        if (after_reset.substr(0, 4) != "\033[0;" || after_reset.substr(4) != alone.substr(2) ||
            alone.substr(0, 2) != "\033[" || alone.substr(2, parameters.size()) != parameters ||
            alone.substr(2 + parameters.size()) != "m") {
            return false;
        }
    }
    return true;
}
static_assert(Looks_agree(), "every look's sequences are made of its parameters");

// The attributes that draw `look` whatever was on before (a reset first); they last.
inline const char *Look_attributes(Look look) {
    return LOOKS[look].after_reset;
}
