/*
** The command reader: the prompt loop, the command word, and the checks of
** the argument word field by field, each refusal with its own message.
*/
#include "command_reader.h"

#include "allocation.h"
#include "aux.h"
#include "console.h"
#include "messages.h"
#include "output.h"
#include "white_space.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Splits a text into fields the way strtok does, but with its position in a
// record of its own: delimiters before a field are skipped, the one after it
// is overwritten with a terminator, and empty fields never occur.
struct Scanner {
    char *position;
};

} // namespace

// Returns the next field of the text the scanner was started on, or null.
static char *Scan_next(Scanner *scanner, const char *delimiters) {
    char *start = scanner->position;
    if (start == nullptr) {
        return nullptr;
    }
    start += std::strspn(start, delimiters);
    if (*start == '\0') {
        scanner->position = nullptr;
        return nullptr;
    }
    char *end = start + std::strcspn(start, delimiters);
    if (*end == '\0') {
        scanner->position = nullptr;
    } else {
        *end = '\0';
        scanner->position = end + 1;
    }
    return start;
}

// Starts `scanner` on `text`, abandoning any earlier text; returns the first field, or null.
static char *Scan_first(Scanner *scanner, char *text, const char *delimiters) {
    scanner->position = text;
    return Scan_next(scanner, delimiters);
}

// Reads a field as a decimal integer: white space, an optional sign, then
// digits up to the first non-digit. No digits or no field reads as 0; a value
// beyond 32 bits reads as the nearest end of the 32-bit range.
static std::int32_t Read_number(const char *field) {
    if (field == nullptr) {
        return 0;
    }
    while (Is_space(static_cast<unsigned char>(*field))) {
        ++field;
    }
    const bool negative = *field == '-';
    if (*field == '-' || *field == '+') {
        ++field;
    }
    // Accumulate the magnitude, stopping just past the range so it cannot overflow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t magnitude = 0;
    for (; *field >= '0' && *field <= '9'; ++field) {
        magnitude = magnitude * 10 + (*field - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

static const char SURPLUS_MESSAGE[] =
    "\nInvalid, more arguments than the necessary. When creating please insert only \"x,y+l,h\", "
    "when moving, only \"x,y+p\"\n";

int Valid_amount_of_arguments(char *text, char action) {
    Scanner scanner;
    int fields = 0;
    for (char *field = Scan_first(&scanner, text, "+"); field != nullptr;
         field = Scan_next(&scanner, "+")) {
        ++fields;
    }
    if ((action == ACTION_DELETE && fields == 1) || (action != ACTION_DELETE && fields == 2)) {
        return 0;
    }
    Say(REFUSAL_MESSAGE, "\nInvalid number of \"+\" signals\n");
    return 1;
}

int Coordinates_verify(char *text, Coordinate *command) {
    if (text == nullptr) {
        return 1;
    }
    Scanner scanner;
    char *first = Scan_first(&scanner, text, "+");
    const std::int32_t x = Read_number(Scan_first(&scanner, first, ","));
    if (x < 1 || x > WORLD_COLUMNS) {
        Say(REFUSAL_MESSAGE, "\nInvalid \"x\" coordinate, notice that 1 <= x <= 80\n");
        return 1;
    }
    command->x = x;
    const char *y_field = Scan_next(&scanner, ",");
    if (y_field == nullptr) {
        Say(REFUSAL_MESSAGE, "\nInvalid, missing \"y\" value\n");
        return 1;
    }
    const std::int32_t y = Read_number(y_field);
    if (y < 1 || y > WORLD_ROWS) {
        Say(REFUSAL_MESSAGE, "\nInvalid \"y\" coordinate, notice that 1 <= y <= 25\n");
        return 1;
    }
    command->y = y;
    if (Scan_next(&scanner, ",") != nullptr) {
        Say(REFUSAL_MESSAGE, "\nInvalid coordinate format, more elements than the necessary\n");
        return 1;
    }
    return 0;
}

// The "l,h" of a creation at the command's x and y.
static int Verify_sizes(char *last, Coordinate *command) {
    Scanner scanner;
    const std::int32_t l = Read_number(Scan_first(&scanner, last, ","));
    if (l < MIN_SIDE) {
        Say(REFUSAL_MESSAGE, "\nInvalid, the \"l\" value must be a number greater than 2\n");
        return 1;
    }
    // Written as a difference so that a huge l cannot overflow.
    if (l > WORLD_COLUMNS + 1 - command->x) {
        Say(REFUSAL_MESSAGE,
            "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of x and "
            "l - 1 must be lower than 81\n");
        return 1;
    }
    command->l = l;
    const char *h_field = Scan_next(&scanner, ",");
    if (h_field == nullptr) {
        Say(REFUSAL_MESSAGE, "\nInvalid, missing h value\n");
        return 1;
    }
    const std::int32_t h = Read_number(h_field);
    if (h < MIN_SIDE) {
        Say(REFUSAL_MESSAGE, "\nInvalid, the \"h\" value must be a number greater than 2\n");
        return 1;
    }
    if (h > WORLD_ROWS + 1 - command->y) {
        Say(REFUSAL_MESSAGE,
            "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of y and "
            "h - 1 must be lower than 26\n");
        return 1;
    }
    command->h = h;
    command->p = 0;
    if (Scan_next(&scanner, ",") != nullptr) {
        Say(REFUSAL_MESSAGE, SURPLUS_MESSAGE);
        return 1;
    }
    return 0;
}

// The "p" of a move. `scanner` is still inside the argument word, just past
// the last part, so a second '+' after it counts as a surplus.
static int Verify_distance(Scanner *scanner, const char *last, Coordinate *command) {
    const std::int32_t p = Read_number(last);
    if (p <= 0) {
        Say(REFUSAL_MESSAGE,
            "\nInvalid, the \"p\" value while moving must be a number greater than 1\n");
        return 1;
    }
    command->p = p;
    command->l = 0;
    command->h = 0;
    // The last part must be exactly the digits of p, which has at most as
    // many as MAX_DISTANCE: no sign, no leading zero, nothing after them.
    std::size_t digits = 1;
    for (std::int32_t rest = p; rest > 9; rest /= 10) {
        ++digits;
    }
    if (p > MAX_DISTANCE || std::strlen(last) != digits || Scan_next(scanner, ",") != nullptr) {
        Say(REFUSAL_MESSAGE, SURPLUS_MESSAGE);
        return 1;
    }
    return 0;
}

int Verify_last_part(char *text, Coordinate *command) {
    Scanner scanner;
    Scan_first(&scanner, text, "+");
    char *last = Scan_next(&scanner, "+");
    if (last == nullptr) {
        // Only a direct caller can get here: Command_verify counts two fields first.
        Say(REFUSAL_MESSAGE, "\nInvalid number of \"+\" signals\n");
        return 1;
    }
    if (command->action == ACTION_CREATE) {
        return Verify_sizes(last, command);
    }
    return Verify_distance(&scanner, last, command);
}

// The command word `word` is, or null for none.
static const Command_word *Command_of(const char *word) {
    for (const Command_word &command : COMMAND_WORDS) {
        if (std::strcmp(word, command.word) == 0) {
            return &command;
        }
    }
    return nullptr;
}

// Argument words of every well-formed command fit here; longer ones are copied to the heap.
static constexpr std::size_t ARGUMENT_COPY_SIZE = 24;

// The checks of an argument word, in their order. Each check cuts up what it
// is given, so `copy` (as long as the word) is refreshed before it is reused.
static int Verify_argument(char *argument, bool further_word, char *copy, std::size_t size,
                           Coordinate *command) {
    std::memcpy(copy, argument, size);
    if (Valid_amount_of_arguments(copy, command->action) == 1) {
        return 1;
    }
    std::memcpy(copy, argument, size);
    if (further_word) {
        Say(REFUSAL_MESSAGE, "\nCommand invalid, more arguments than necessary\n");
        return 1;
    }
    if (Coordinates_verify(argument, command) == 1) {
        return 1;
    }
    if (command->action == ACTION_DELETE) {
        return 0;
    }
    return Verify_last_part(copy, command);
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

// Reads `first`, a separator `separator`, then `second`, both plain numbers.
static bool Plain_pair(const char **text, char separator, std::int32_t *first,
                       std::int32_t *second) {
    *first = Plain_number(text);
    if (*first < 0 || **text != separator) {
        return false;
    }
    ++*text;
    *second = Plain_number(text);
    return *second >= 0;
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

// Reads a well-formed command in one pass: its word, one space, and an
// argument word of plain numbers that every check accepts, and nothing else.
// Then fills the record as the full checks would, cuts the line after its
// word and returns true. Returns false, with nothing changed, for anything
// else, which the full checks read with their messages.
static bool Read_well_formed(char *line, Coordinate *command) {
    for (const Command_word &word : COMMAND_WORDS) {
        if (word.action == '\0' || !Starts_with(line, word.word, word.size) ||
            line[word.size] != ' ') {
            continue;
        }
        const char *at = line + word.size + 1;
        std::int32_t x;
        std::int32_t y;
        if (!Plain_pair(&at, ',', &x, &y) || x < 1 || x > WORLD_COLUMNS || y < 1 ||
            y > WORLD_ROWS) {
            return false;
        }
        Coordinate read = *command;
        read.action = word.action;
        read.x = x;
        read.y = y;
        if (word.action == ACTION_CREATE) {
            std::int32_t l;
            std::int32_t h;
            if (*at++ != '+' || !Plain_pair(&at, ',', &l, &h) || l < MIN_SIDE ||
                l > WORLD_COLUMNS + 1 - x || h < MIN_SIDE || h > WORLD_ROWS + 1 - y) {
                return false;
            }
            read.l = l;
            read.h = h;
            read.p = 0;
        } else if (word.action != ACTION_DELETE) {
            if (*at++ != '+') {
                return false;
            }
            const std::int32_t p = Plain_number(&at);
            if (p < 1) {
                return false;
            }
            read.p = p;
            read.l = 0;
            read.h = 0;
        }
        if (*at != '\0') {
            return false;
        }
        *command = read;
        line[word.size] = '\0';
        return true;
    }
    return false;
}

static int Full_checks(char *line, Coordinate *command);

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
        assert(short_line && Full_checks(copy, &checked) == 0 &&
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
    return Read_checked(line, command) ? 0 : Full_checks(line, command);
}

// Every check of a line, in its order, each refusal with its message.
static int Full_checks(char *line, Coordinate *command) {
    Scanner scanner;
    const char *word = Scan_first(&scanner, line, " ");
    if (word == nullptr) {
        return 1;
    }
    const Command_word *command_word = Command_of(word);
    if (command_word != nullptr && command_word->action == '\0') {
        return 0; // help and exit ignore what follows them
    }
    const char action = command_word != nullptr ? command_word->action : '\0';
    if (action == '\0') {
        Say(REFUSAL_MESSAGE, "\nInvalid input, heres a list of all valid commands\n");
        Print_commands();
        return 1;
    }
    command->action = action;
    char *argument = Scan_next(&scanner, " ");
    if (argument == nullptr) {
        Say(REFUSAL_MESSAGE, "\nInvalid, missing coordinates\n");
        return 1;
    }
    const bool further_word = Scan_next(&scanner, " ") != nullptr;

    const std::size_t size = std::strlen(argument) + 1;
    char small_copy[ARGUMENT_COPY_SIZE];
    char *copy = small_copy;
    if (size > sizeof small_copy) {
        copy = static_cast<char *>(Allocate(size));
        if (copy == nullptr) {
            Say(REFUSAL_MESSAGE, "\nError, insuficient memory (argument copy)\n");
            return 1;
        }
    }
    const int result = Verify_argument(argument, further_word, copy, size, command);
    if (copy != small_copy) {
        Release(copy);
    }
    return result;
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
        if (std::strcmp(line.text, "exit") == 0) {
            break;
        }
        if (std::strcmp(line.text, "help") == 0) {
            Put_text("\nList of commands:\n");
            Print_commands();
            continue;
        }
        result = 1;
        break;
    }
    Free_line_buffer(&line);
    return result;
}
