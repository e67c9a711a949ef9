/*
** The reading of any line: the checks' verdict on it, where its word and
** fields lie, and whether what may still be typed after it can make it
** accepted.
*/
#include "line_reading.h"

#include "aux.h"
#include "white_space.h"

#include <cstring>

namespace {

// A run of the text between delimiters, as the scanner finds its fields.
struct Run {
    std::size_t start;
    std::size_t end;
};

// Where the argument word's parts and fields lie.
struct Argument_split {
    Run parts[3]; // the first three '+'-parts
    int part_count;
    bool ends_with_plus;
    Run fields[2][3]; // each of the first two parts' first three ','-fields
    int field_count[2];
    bool ends_with_comma[2];
};

} // namespace

// The runs of `text` from `start` to `end` that hold no byte of
// `delimiter`, at most `most` of them kept; returns how many there are.
static int Runs(const char *text, std::size_t start, std::size_t end, char delimiter, Run *runs,
                int most) {
    int count = 0;
    for (std::size_t at = start; at < end;) {
        if (text[at] == delimiter) {
            ++at;
            continue;
        }
        std::size_t stop = at;
        while (stop < end && text[stop] != delimiter) {
            ++stop;
        }
        if (count < most) {
            runs[count] = Run{at, stop};
        }
        ++count;
        at = stop;
    }
    return count;
}

static Argument_split Split_argument(const char *text, Run argument) {
    Argument_split split{};
    split.part_count = Runs(text, argument.start, argument.end, '+', split.parts, 3);
    split.ends_with_plus = argument.end > argument.start && text[argument.end - 1] == '+';
    for (int part = 0; part < 2 && part < split.part_count; ++part) {
        const Run run = split.parts[part];
        split.field_count[part] = Runs(text, run.start, run.end, ',', split.fields[part], 3);
        split.ends_with_comma[part] = text[run.end - 1] == ',';
    }
    return split;
}

namespace {

// What a field can still come to hold, as the line goes on being typed.
struct Field_state {
    enum { FIXED, OPEN, FREE, NEVER } kind;
    std::int32_t value; // FIXED: its number
    const char *digits; // OPEN: the digits typed so far, leading zeros left out
    std::size_t digit_count;
};

} // namespace

// The state of the field [start, end) of `text`: FIXED when nothing typed
// after it can change its number, OPEN when more digits may follow.
static Field_state State_of(const char *text, std::size_t start, std::size_t end, bool open) {
    char field[READ_LINE_SIZE];
    const std::size_t size = end - start;
    std::memcpy(field, text + start, size);
    field[size] = '\0';
    if (!open) {
        return {Field_state::FIXED, Read_number(field), nullptr, 0};
    }
    std::size_t at = 0;
    while (at < size && Is_space(static_cast<unsigned char>(field[at]))) {
        ++at;
    }
    if (at == size) {
        return {Field_state::FREE, 0, nullptr, 0};
    }
    if (field[at] == '-') {
        // Only a number of 0 or less can follow a minus sign.
        return {Field_state::NEVER, 0, nullptr, 0};
    }
    std::size_t digits = at;
    while (digits < size && field[digits] >= '0' && field[digits] <= '9') {
        ++digits;
    }
    if (digits < size || digits == at) {
        return {Field_state::FIXED, Read_number(field), nullptr, 0};
    }
    while (at < digits && text[start + at] == '0') {
        ++at;
    }
    return {Field_state::OPEN, 0, text + start + at, digits - at};
}

// Whether the field can come to hold `number` (1 or more).
static bool Can_hold(const Field_state &state, std::int32_t number) {
    switch (state.kind) {
    case Field_state::FIXED:
        return state.value == number;
    case Field_state::FREE:
        return true;
    case Field_state::NEVER:
        return false;
    case Field_state::OPEN: {
        char decimal[16];
        std::size_t size = 0;
        for (std::int32_t rest = number; rest > 0; rest /= 10) {
            decimal[size++] = static_cast<char>('0' + rest % 10);
        }
        if (state.digit_count > size) {
            return false;
        }
        for (std::size_t at = 0; at < state.digit_count; ++at) {
            if (state.digits[at] != decimal[size - 1 - at]) {
                return false;
            }
        }
        return true;
    }
    }
    return false;
}

// The states of the two ','-fields of the argument's part `part`, where the
// part is `open` (the line's end types it) or not, or absent (free); false
// where the part cannot come to hold exactly two fields.
static bool Pair_states(const char *text, const Argument_split &split, int part, bool present,
                        bool open, Field_state *first, Field_state *second) {
    *first = {Field_state::FREE, 0, nullptr, 0};
    *second = *first;
    if (!present) {
        return true;
    }
    const int count = split.field_count[part];
    const Run *runs = split.fields[part];
    if (count > 2 || (!open && count != 2)) {
        return false;
    }
    const bool last_open = open && !split.ends_with_comma[part];
    Field_state *states[2] = {first, second};
    for (int at = 0; at < count; ++at) {
        *states[at] = State_of(text, runs[at].start, runs[at].end, last_open && at == count - 1);
    }
    return true;
}

// Whether some x of `x` in 1..80 leaves room for some l of `l` from its
// field's least to its most less x (or, with no such field, any x at all).
static bool Some_pair(const Field_state &first, const Command_field &first_field,
                      const Field_state *second, const Command_field *second_field) {
    for (std::int32_t a = first_field.least; a <= first_field.most; ++a) {
        if (!Can_hold(first, a)) {
            continue;
        }
        if (second == nullptr) {
            return true;
        }
        for (std::int32_t b = second_field->least; b <= second_field->most - a; ++b) {
            if (Can_hold(*second, b)) {
                return true;
            }
        }
    }
    return false;
}

// The most digits a move's p has.
static constexpr std::size_t DISTANCE_DIGITS = 2;
static_assert(MAX_DISTANCE >= 10 && MAX_DISTANCE <= 99, "a distance has one or two digits");

// Whether a move's p, typed so far as [start, end) (`open`), can still be
// exactly the digits of a number from 1 to MAX_DISTANCE.
static bool Distance_can_be(const char *text, Run run, bool present, bool open) {
    if (!present) {
        return true;
    }
    const std::size_t size = run.end - run.start;
    if (!open || size > DISTANCE_DIGITS) {
        return false;
    }
    for (std::size_t at = 0; at < size; ++at) {
        const char c = text[run.start + at];
        if (c < '0' || c > '9' || (at == 0 && c == '0')) {
            return false;
        }
    }
    return true;
}

// Whether what may be typed after the argument word [start, end), which the
// line's end is typing, can make it one that `command` accepts.
static bool Argument_can_be(const char *text, const Argument_split &split, const Command &command) {
    const int parts = split.part_count;
    if (parts > command.parts || (parts == command.parts && split.ends_with_plus)) {
        return false;
    }
    // The part the line's end types, if any: the last one, unless a '+' closed it.
    const int open_part = split.ends_with_plus ? -1 : parts - 1;
    Field_state x;
    Field_state y;
    if (!Pair_states(text, split, 0, parts > 0, open_part == 0, &x, &y)) {
        return false;
    }
    if (command.kind == COMMAND_CREATE) {
        Field_state l;
        Field_state h;
        return Pair_states(text, split, 1, parts > 1, open_part == 1, &l, &h) &&
               Some_pair(x, command.fields[0], &l, &command.fields[2]) &&
               Some_pair(y, command.fields[1], &h, &command.fields[3]);
    }
    if (!Some_pair(x, command.fields[0], nullptr, nullptr) ||
        !Some_pair(y, command.fields[1], nullptr, nullptr)) {
        return false;
    }
    return command.parts < 2 || Distance_can_be(text, split.parts[1], parts > 1, open_part == 1);
}

// The field that `refusal` is about, for `command`, or -1.
static int Field_of(Refusal refusal, const Command *command) {
    switch (refusal) {
    case REFUSED_X:
        return 0;
    case REFUSED_Y:
        return 1;
    case REFUSED_L:
    case REFUSED_X_AND_L:
    case REFUSED_P:
        return 2;
    case REFUSED_H:
    case REFUSED_Y_AND_H:
        return 3;
    case REFUSED_SURPLUS:
        // A move's p is its whole last part, so a surplus is in it.
        return command != nullptr && command->kind != COMMAND_CREATE ? 2 : -1;
    default:
        return -1;
    }
}

// Notes where each field of `command` is typed in the argument word.
static void Place_fields(const char *text, const Argument_split &split, const Command &command,
                         Line_reading *reading) {
    for (int field = 0; field < command.field_count; ++field) {
        const int part = field < 2 ? 0 : 1;
        const int within = field < 2 ? field : field - 2;
        if (part >= split.part_count) {
            continue;
        }
        Run run;
        if (part == 1 && command.kind != COMMAND_CREATE) {
            run = split.parts[1]; // a move's p is its last part whole
        } else if (within < split.field_count[part]) {
            run = split.fields[part][within];
        } else {
            continue;
        }
        char number[READ_LINE_SIZE];
        std::memcpy(number, text + run.start, run.end - run.start);
        number[run.end - run.start] = '\0';
        reading->field[field] = Line_place{run.start, run.end};
        reading->value[field] = Read_number(number);
        reading->field_typed[field] = true;
        ++reading->fields_typed;
    }
}

// The field the end of the argument word [start, end) types, or is about to.
static int Open_field(const char *text, const Argument_split &split, const Command &command,
                      Run argument) {
    if (argument.start == argument.end) {
        return 0;
    }
    const char last = text[argument.end - 1];
    if (last == '+') {
        return split.part_count >= 1 && command.parts > 1 ? 2 : -1;
    }
    const int part = split.part_count - 1;
    if (part > 1) {
        return -1;
    }
    if (part == 1 && command.kind != COMMAND_CREATE) {
        return 2;
    }
    const int typed = split.field_count[part] - (last == ',' ? 0 : 1);
    const int field = part * 2 + typed;
    return typed < 2 && field < command.field_count ? field : -1;
}

void Read_line(const char *line, std::size_t size, Line_reading *reading) {
    *reading = Line_reading{};
    reading->open_field = -1;
    reading->refused_field = -1;
    // As the reader reads a line: white space before it skipped, cut at a
    // NUL, a carriage return at its end dropped.
    std::size_t start = 0;
    while (start < size && Is_space(static_cast<unsigned char>(line[start]))) {
        ++start;
    }
    const void *nul = std::memchr(line + start, '\0', size - start);
    std::size_t end =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char *>(nul) - line) : size;
    if (nul == nullptr && end > start && line[end - 1] == '\r') {
        --end;
    }
    std::size_t word_end = start;
    while (word_end < end && line[word_end] != ' ') {
        ++word_end;
    }
    reading->word = Line_place{start, word_end};
    reading->word_ended = word_end < end;
    if (start == end) {
        reading->verdict = LINE_BLANK;
        return;
    }
    if (end + 1 > READ_LINE_SIZE) {
        reading->verdict = LINE_UNREAD;
        return;
    }
    // The text lower-cased, at the places of the line as given.
    char text[READ_LINE_SIZE];
    std::memcpy(text, line, end);
    text[end] = '\0';
    Str_to_lower(text + start);
    reading->command = Command_of_word(text + start, word_end - start);

    char checked[READ_LINE_SIZE];
    std::memcpy(checked, text + start, end - start + 1);
    reading->refusal = Check_line(checked, &reading->coordinate);
    if (reading->refusal == REFUSED_NO_MEMORY) {
        reading->verdict = LINE_UNREAD;
        return;
    }
    const Command *command = reading->command;
    if (command == nullptr) {
        // A word that begins a command's word may still become it.
        bool begins = false;
        for (const Command &row : COMMANDS) {
            begins = begins || (word_end - start < row.size &&
                                std::memcmp(row.word, text + start, word_end - start) == 0);
        }
        reading->verdict = begins && !reading->word_ended ? LINE_BEGUN : LINE_WRONG;
        return;
    }
    if (command->action == '\0') {
        reading->verdict = LINE_ACCEPTED;
        return;
    }
    // The argument word, the line's second.
    std::size_t argument_start = word_end;
    while (argument_start < end && text[argument_start] == ' ') {
        ++argument_start;
    }
    std::size_t argument_end = argument_start;
    while (argument_end < end && text[argument_end] != ' ') {
        ++argument_end;
    }
    const Run argument{argument_start, argument_end};
    const Argument_split split = Split_argument(text, argument);
    Place_fields(text, split, *command, reading);
    const bool argument_open = argument_end == end && reading->word_ended;
    if (argument_open || argument_start == end) {
        reading->open_field =
            reading->word_ended ? Open_field(text, split, *command, argument) : -1;
    }
    reading->refused_field = Field_of(reading->refusal, command);
    if (reading->refusal == REFUSED_NOT) {
        reading->verdict = LINE_ACCEPTED;
    } else if (argument_start == end) {
        reading->verdict = LINE_BEGUN; // the argument word is still to come
    } else {
        reading->verdict =
            argument_open && Argument_can_be(text, split, *command) ? LINE_BEGUN : LINE_WRONG;
    }
}

// The last text read through Reading_of, and its reading.
static struct {
    char text[READ_LINE_SIZE];
    std::size_t size;
    bool kept;
    Line_reading reading;
} shared;

const Line_reading &Reading_of(const char *text, std::size_t size) {
    const bool same =
        shared.kept && size == shared.size && std::memcmp(text, shared.text, size) == 0;
    if (!same) {
        Read_line(text, size, &shared.reading);
        // A text too long to keep is read again each time, as it is unread.
        shared.kept = size <= sizeof shared.text;
        if (shared.kept) {
            std::memcpy(shared.text, text, size);
            shared.size = size;
        }
    }
    return shared.reading;
}
