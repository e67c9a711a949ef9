/*
** Fuzz target: arbitrary bytes as one command line through the checker and
** the reading. An accepted line must leave only values its command's row
** allows; the reading's verdict is the checker's, and no beginning of an
** accepted line is read as wrong whatever follows.
*/
#include "aux.h"
#include "command_reader.h"
#include "commands.h"
#include "fuzz_target.h"
#include "line_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static void Require(bool holds, const char *what, const std::string &line) {
    if (!holds) {
        std::fprintf(stderr, "accepted record breaks a rule: %s (line of %zu bytes)\n", what,
                     line.size());
        std::abort();
    }
}

// The value of the field named `name` in `command`.
static std::int32_t Value_of(const Coordinate &command, char name) {
    switch (name) {
    case 'x':
        return command.x;
    case 'y':
        return command.y;
    case 'l':
        return command.l;
    case 'h':
        return command.h;
    default:
        return command.p;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // A line is a C string: it ends at the first NUL, as Get_str_input makes it.
    std::string line(reinterpret_cast<const char *>(data), size);
    line.resize(std::char_traits<char>::length(line.c_str()));
    const std::string original = line;
    // The checker gets the line as the reader reads it: the white space
    // before it skipped, a carriage return at its end dropped.
    line.erase(0, std::min(line.find_first_not_of(" \t\n\v\f\r"), line.size()));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    Str_to_lower(line.data());

    // The reading of the line agrees with the checker on it.
    Line_reading reading;
    Read_line(original.data(), original.size(), &reading);
    std::string checked = line; // the checks cut the line they check
    Coordinate command{'\0', 0, 0, 0, 0, 0};
    const bool accepted = !line.empty() && Command_verify(line.data(), &command) == 0;
    if (reading.verdict != LINE_UNREAD) {
        Require((reading.verdict == LINE_ACCEPTED) == accepted, "the reading's verdict", original);
        // And its refusal is the one the checks give, so that the preview's
        // words are the reader's.
        Coordinate ignored{'\0', 0, 0, 0, 0, 0};
        const Refusal refusal =
            checked.empty() ? REFUSED_NO_WORD : Check_line(checked.data(), &ignored);
        Require(reading.verdict == LINE_BLANK || reading.refusal == refusal,
                "the reading's refusal", original);
    }
    if (!accepted) {
        return 0;
    }
    // No beginning of an accepted line is wrong whatever follows.
    for (std::size_t end = 1; end < original.size(); ++end) {
        Line_reading begun;
        Read_line(original.data(), end, &begun);
        Require(begun.verdict != LINE_WRONG, "a beginning of an accepted line called wrong",
                original);
    }
    const Command *row = Command_of_action(command.action);
    if (row == nullptr) {
        return 0; // "exit" / "help", which leave the record alone
    }
    // Each field of the command's lies where its row says it may.
    for (int at = 0; at < row->field_count; ++at) {
        const Command_field &field = row->fields[at];
        const std::int32_t value = Value_of(command, field.name);
        const std::int32_t less =
            field.less_field >= 0 ? Value_of(command, row->fields[field.less_field].name) : 0;
        Require(value >= field.least && value <= field.most - less, "a field out of its bounds",
                original);
    }
    if (row->kind == COMMAND_CREATE) {
        Require(command.p == 0, "no distance for a creation", original);
    } else if (row->kind != COMMAND_DELETE) {
        Require(command.l == 0 && command.h == 0, "no sizes for a move", original);
    }
    return 0;
}
