/*
** The command reader: the prompt loop, the fast path that reads a
** well-formed command in one pass, and the checks' messages: what the
** checks (line_reading) find, printed as the program's own words.
*/
#include "command_reader.h"

#include "aux.h"
#include "commands.h"
#include "console.h"
#include "line_reading.h"
#include "messages.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// Prints the message of `refusal`, with the help text after an unknown
// word's; returns 1 for a refusal, 0 for none.
static int Say_refusal(Refusal refusal) {
    if (refusal == REFUSED_NOT) {
        return 0;
    }
    const std::string_view message = Refusal_message(refusal);
    if (!message.empty()) {
        Say(refusal == REFUSED_NO_MEMORY ? MEMORY_MESSAGE : REFUSAL_MESSAGE, message);
    }
    if (refusal == REFUSED_UNKNOWN_WORD) {
        Print_commands();
    }
    return 1;
}

int Valid_amount_of_arguments(char *text, char action) {
    return Say_refusal(Check_plus_fields(text, action));
}

int Coordinates_verify(char *text, Coordinate *command) {
    return Say_refusal(Check_coordinates(text, command));
}

int Verify_last_part(char *text, Coordinate *command) {
    return Say_refusal(Check_last_part(text, command));
}

// Reads a number of one or two digits, the first not 0, at *text, moving
// past it; returns -1, with *text left, where there is none.
static std::int32_t Plain_number(const char **text) {
    const char *at = *text;
    if (*at < '1' || *at > '9') {
        return -1;
    }
    std::int32_t number = *at++ - '0';
    if (*at >= '0' && *at <= '9') {
        number = number * 10 + (*at++ - '0');
    }
    *text = at;
    return number;
}

// Whether `line` starts with the `size` characters of `word`; the line's
// '\0', which no word holds, ends the comparison.
static bool Starts_with(const char *line, const char *word, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (line[i] != word[i]) {
            return false;
        }
    }
    return true;
}

// How a command's fields lie in its argument word, as the table's form lays
// them out: the separator before each (none before the first), and the
// member of the record it fills. Made from the table when the program is
// built, so that the fast path reads the form without walking it.
struct Field_layout {
    char before[MOST_FIELDS];
    std::int32_t Coordinate::*member[MOST_FIELDS];
};

static constexpr std::int32_t Coordinate::*Member_of(char name) {
    switch (name) {
    case 'x':
        return &Coordinate::x;
    case 'y':
        return &Coordinate::y;
    case 'l':
        return &Coordinate::l;
    case 'h':
        return &Coordinate::h;
    default:
        return &Coordinate::p;
    }
}

static constexpr Field_layout Layout_of(const Command &command) {
    Field_layout layout{};
    int field = 0;
    char separator = '\0';
    if (command.form[0] == '\0') {
        return layout; // help and exit take nothing
    }
    // The form begins with the space after the word.
    for (const char *form = command.form + 1; *form != '\0' && field < MOST_FIELDS; ++form) {
        if (*form >= 'a' && *form <= 'z') {
            layout.before[field] = separator;
            layout.member[field] = Member_of(*form);
            ++field;
        } else {
            separator = *form;
        }
    }
    return layout;
}

static constexpr auto LAYOUTS = [] {
    std::array<Field_layout, COMMAND_COUNT> layouts{};
    for (int at = 0; at < COMMAND_COUNT; ++at) {
        layouts[static_cast<std::size_t>(at)] = Layout_of(COMMANDS[at]);
    }
    return layouts;
}();

// Reads field FIELD of row INDEX at *at, after its separator, into
// values[FIELD]; whether it is a plain number within its bounds.
template <int INDEX, int FIELD>
static bool Read_field(const char **at, std::int32_t values[MOST_FIELDS]) {
    constexpr Command_field bounds = COMMANDS[INDEX].fields[FIELD];
    if constexpr (FIELD > 0) {
        if (*(*at)++ != LAYOUTS[static_cast<std::size_t>(INDEX)].before[FIELD]) {
            return false;
        }
    }
    const std::int32_t value = Plain_number(at);
    values[FIELD] = value;
    if constexpr (bounds.less_field >= 0) {
        return value >= bounds.least && value <= bounds.most - values[bounds.less_field];
    } else {
        return value >= bounds.least && value <= bounds.most;
    }
}

template <int INDEX, int... FIELDS>
static bool Read_fields(const char **at, std::int32_t values[MOST_FIELDS],
                        std::integer_sequence<int, FIELDS...>) {
    return (Read_field<INDEX, FIELDS>(at, values) && ...);
}

// Writes the fields read into the members of `read` they fill.
template <int INDEX, int... FIELDS>
static void Fill_fields(Coordinate *read, const std::int32_t values[MOST_FIELDS],
                        std::integer_sequence<int, FIELDS...>) {
    ((read->*LAYOUTS[static_cast<std::size_t>(INDEX)].member[FIELDS] = values[FIELDS]), ...);
}

// Reads `line` as the well-formed command of row INDEX of the table, as
// Read_well_formed says. Made for each row when the program is built, its
// form and bounds constants, so that it costs what a reader written by hand
// for that command would.
template <int INDEX> static bool Read_row_well_formed(char *line, Coordinate *command) {
    constexpr const Command &word = COMMANDS[INDEX];
    if constexpr (word.action == '\0') {
        return false;
    } else {
        if (!Starts_with(line, word.word, word.size) || line[word.size] != ' ') {
            return false;
        }
        const char *at = line + word.size + 1;
        std::int32_t values[MOST_FIELDS] = {};
        if (!Read_fields<INDEX>(&at, values,
                                std::make_integer_sequence<int, COMMANDS[INDEX].field_count>{})) {
            return false;
        }
        if (*at != '\0') {
            return false;
        }
        Coordinate read = *command;
        read.action = word.action;
        // What the command has not is 0, as the checks leave it; a delete
        // leaves the rest as it was.
        if constexpr (word.kind == COMMAND_CREATE) {
            read.p = 0;
        } else if constexpr (word.kind != COMMAND_DELETE) {
            read.l = 0;
            read.h = 0;
        }
        Fill_fields<INDEX>(&read, values,
                           std::make_integer_sequence<int, COMMANDS[INDEX].field_count>{});
        *command = read;
        line[word.size] = '\0';
        return true;
    }
}

// Tries each row of the table in turn, as Read_row_well_formed reads it.
template <int... INDICES>
static bool Read_any_row_well_formed(char *line, Coordinate *command,
                                     std::integer_sequence<int, INDICES...>) {
    return (Read_row_well_formed<INDICES>(line, command) || ...);
}

// Reads a well-formed command in one pass: its word, one space, and an
// argument word laid out as the table's form for it (each field a plain
// number, each separator where the form puts one), every field within the
// bounds the table gives it, and nothing else. Then fills the record as the
// full checks would, cuts the line after its word and returns true. Returns
// false, with nothing changed, for anything else, which the full checks
// read with their messages.
static bool Read_well_formed(char *line, Coordinate *command) {
    return Read_any_row_well_formed(line, command,
                                    std::make_integer_sequence<int, COMMAND_COUNT>{});
}

// Reads `line` as Read_well_formed does. Builds with assertions read every
// well-formed line the full checks' way too, and assert that both agree.
static bool Read_checked(char *line, Coordinate *command) {
#ifndef NDEBUG
    char copy[32];
    Coordinate checked = *command;
    const bool short_line = std::strlen(line) < sizeof copy;
    if (short_line) {
        std::strcpy(copy, line);
    }
#endif
    if (Read_well_formed(line, command)) {
#ifndef NDEBUG
        assert(short_line && Check_line(copy, &checked) == REFUSED_NOT &&
               checked.action == command->action && checked.x == command->x &&
               checked.y == command->y && checked.l == command->l && checked.h == command->h &&
               checked.p == command->p && std::strcmp(copy, line) == 0 &&
               "a well-formed line reads as the checks read it");
#endif
        return true;
    }
    return false;
}

int Command_verify(char *line, Coordinate *command) {
    return Read_checked(line, command) ? 0 : Say_refusal(Check_line(line, command));
}

static const char PROMPT[] =
    "\n\nYour command (or \"exit\" to leave and \"help\" for a user manual): ";

int Read_commands(Console *input, Coordinate *command) {
    Line_buffer line;
    Init_line_buffer(&line);
    int result = 0;
    // A loop, not a call to itself, answers "help", however many come in a row.
    // A failed output stops the run before the next line is read.
    while (Console_usable(input)) {
        Console_prompt(input, PROMPT);
        if (Get_str_input(input, &line) == 0) {
            break;
        }
        // A well-formed command has no capital letter to lower.
        if (Read_checked(line.text, command)) {
            result = 1;
            break;
        }
        Str_to_lower(line.text);
        if (Command_verify(line.text, command) == 1) {
            continue;
        }
        // Command_verify has cut the line down to its command word.
        const Command *word = Command_of_word(line.text, std::strlen(line.text));
        if (word != nullptr && word->kind == COMMAND_EXIT) {
            break;
        }
        if (word != nullptr && word->kind == COMMAND_HELP) {
            Say(HELP_MESSAGE, "\nList of commands:\n");
            Print_commands();
            continue;
        }
        result = 1;
        break;
    }
    Free_line_buffer(&line);
    return result;
}
