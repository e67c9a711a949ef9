/*
** The reader's checks: the scanner that splits as strtok does, the number
** reader, and each check of a line in its order.
*/
#include "command_checks.h"

#include "allocation.h"
#include "commands.h"
#include "white_space.h"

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

std::int32_t Read_number(const char *field) {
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

std::string_view Refusal_message(Refusal refusal) {
    switch (refusal) {
    case REFUSED_NOT:
    case REFUSED_NO_WORD:
        return {};
    case REFUSED_UNKNOWN_WORD:
        return "\nInvalid input, heres a list of all valid commands\n";
    case REFUSED_MISSING_COORDINATES:
        return "\nInvalid, missing coordinates\n";
    case REFUSED_PLUS_COUNT:
        return "\nInvalid number of \"+\" signals\n";
    case REFUSED_FURTHER_WORD:
        return "\nCommand invalid, more arguments than necessary\n";
    case REFUSED_X:
        return "\nInvalid \"x\" coordinate, notice that 1 <= x <= 80\n";
    case REFUSED_MISSING_Y:
        return "\nInvalid, missing \"y\" value\n";
    case REFUSED_Y:
        return "\nInvalid \"y\" coordinate, notice that 1 <= y <= 25\n";
    case REFUSED_MORE_ELEMENTS:
        return "\nInvalid coordinate format, more elements than the necessary\n";
    case REFUSED_L:
        return "\nInvalid, the \"l\" value must be a number greater than 2\n";
    case REFUSED_X_AND_L:
        return "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of x and l - "
               "1 "
               "must be lower than 81\n";
    case REFUSED_MISSING_H:
        return "\nInvalid, missing h value\n";
    case REFUSED_H:
        return "\nInvalid, the \"h\" value must be a number greater than 2\n";
    case REFUSED_Y_AND_H:
        return "\nInvalid, rectangle is bigger than the allowed. Notice that the sum of y and h - "
               "1 "
               "must be lower than 26\n";
    case REFUSED_P:
        return "\nInvalid, the \"p\" value while moving must be a number greater than 1\n";
    case REFUSED_SURPLUS:
        return "\nInvalid, more arguments than the necessary. When creating please insert only "
               "\"x,y+l,h\", when moving, only \"x,y+p\"\n";
    case REFUSED_NO_MEMORY:
        return "\nError, insuficient memory (argument copy)\n";
    }
    return {};
}

Refusal Check_plus_fields(char *text, char action) {
    Scanner scanner;
    int fields = 0;
    for (char *field = Scan_first(&scanner, text, "+"); field != nullptr;
         field = Scan_next(&scanner, "+")) {
        ++fields;
    }
    const Command *command = Command_of_action(action);
    // An action of no command is taken as a move's, as it always was.
    const int wanted = command != nullptr ? command->parts : 2;
    return fields == wanted ? REFUSED_NOT : REFUSED_PLUS_COUNT;
}

Refusal Check_coordinates(char *text, Coordinate *command) {
    if (text == nullptr) {
        return REFUSED_NO_WORD;
    }
    Scanner scanner;
    char *first = Scan_first(&scanner, text, "+");
    const std::int32_t x = Read_number(Scan_first(&scanner, first, ","));
    if (x < 1 || x > WORLD_COLUMNS) {
        return REFUSED_X;
    }
    command->x = x;
    const char *y_field = Scan_next(&scanner, ",");
    if (y_field == nullptr) {
        return REFUSED_MISSING_Y;
    }
    const std::int32_t y = Read_number(y_field);
    if (y < 1 || y > WORLD_ROWS) {
        return REFUSED_Y;
    }
    command->y = y;
    if (Scan_next(&scanner, ",") != nullptr) {
        return REFUSED_MORE_ELEMENTS;
    }
    return REFUSED_NOT;
}

// The "l,h" of a creation at the command's x and y.
static Refusal Check_sizes(char *last, Coordinate *command) {
    Scanner scanner;
    const std::int32_t l = Read_number(Scan_first(&scanner, last, ","));
    if (l < MIN_SIDE) {
        return REFUSED_L;
    }
    // Written as a difference so that a huge l cannot overflow.
    if (l > WORLD_COLUMNS + 1 - command->x) {
        return REFUSED_X_AND_L;
    }
    command->l = l;
    const char *h_field = Scan_next(&scanner, ",");
    if (h_field == nullptr) {
        return REFUSED_MISSING_H;
    }
    const std::int32_t h = Read_number(h_field);
    if (h < MIN_SIDE) {
        return REFUSED_H;
    }
    if (h > WORLD_ROWS + 1 - command->y) {
        return REFUSED_Y_AND_H;
    }
    command->h = h;
    command->p = 0;
    return Scan_next(&scanner, ",") != nullptr ? REFUSED_SURPLUS : REFUSED_NOT;
}

// The count of the decimal digits of `number`, at least 1.
static std::size_t Digits(std::int32_t number) {
    std::size_t digits = 1;
    for (std::int32_t rest = number; rest > 9; rest /= 10) {
        ++digits;
    }
    return digits;
}

// The "p" of a move. `scanner` is still inside the argument word, just past
// the last part, so a second '+' after it counts as a surplus.
static Refusal Check_distance(Scanner *scanner, const char *last, Coordinate *command) {
    const std::int32_t p = Read_number(last);
    if (p <= 0) {
        return REFUSED_P;
    }
    command->p = p;
    command->l = 0;
    command->h = 0;
    // The last part must be exactly the digits of p, which has at most as
    // many as MAX_DISTANCE: no sign, no leading zero, nothing after them.
    if (p > MAX_DISTANCE || std::strlen(last) != Digits(p) || Scan_next(scanner, ",") != nullptr) {
        return REFUSED_SURPLUS;
    }
    return REFUSED_NOT;
}

Refusal Check_last_part(char *text, Coordinate *command) {
    Scanner scanner;
    Scan_first(&scanner, text, "+");
    char *last = Scan_next(&scanner, "+");
    if (last == nullptr) {
        // Only a direct caller can get here: the line's checks count two fields first.
        return REFUSED_PLUS_COUNT;
    }
    if (command->action == ACTION_CREATE) {
        return Check_sizes(last, command);
    }
    return Check_distance(&scanner, last, command);
}

// Argument words of every well-formed command fit here; longer ones are copied to the heap.
static constexpr std::size_t ARGUMENT_COPY_SIZE = 24;

// The checks of an argument word, in their order. Each check cuts up what it
// is given, so `copy` (as long as the word) is refreshed before it is reused.
static Refusal Check_argument(char *argument, bool further_word, char *copy, std::size_t size,
                              Coordinate *command) {
    std::memcpy(copy, argument, size);
    if (const Refusal refusal = Check_plus_fields(copy, command->action); refusal != REFUSED_NOT) {
        return refusal;
    }
    std::memcpy(copy, argument, size);
    if (further_word) {
        return REFUSED_FURTHER_WORD;
    }
    if (const Refusal refusal = Check_coordinates(argument, command); refusal != REFUSED_NOT) {
        return refusal;
    }
    if (command->action == ACTION_DELETE) {
        return REFUSED_NOT;
    }
    return Check_last_part(copy, command);
}

Refusal Check_line(char *line, Coordinate *command) {
    Scanner scanner;
    const char *word = Scan_first(&scanner, line, " ");
    if (word == nullptr) {
        return REFUSED_NO_WORD;
    }
    const Command *row = Command_of_word(word, std::strlen(word));
    if (row == nullptr) {
        return REFUSED_UNKNOWN_WORD;
    }
    if (row->action == '\0') {
        return REFUSED_NOT; // help and exit ignore what follows them
    }
    command->action = row->action;
    char *argument = Scan_next(&scanner, " ");
    if (argument == nullptr) {
        return REFUSED_MISSING_COORDINATES;
    }
    const bool further_word = Scan_next(&scanner, " ") != nullptr;

    const std::size_t size = std::strlen(argument) + 1;
    char small_copy[ARGUMENT_COPY_SIZE];
    char *copy = small_copy;
    if (size > sizeof small_copy) {
        copy = static_cast<char *>(Allocate(size));
        if (copy == nullptr) {
            return REFUSED_NO_MEMORY;
        }
    }
    const Refusal refusal = Check_argument(argument, further_word, copy, size, command);
    if (copy != small_copy) {
        Release(copy);
    }
    return refusal;
}
