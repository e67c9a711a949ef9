/*
** Messages: a colour for each kind around the same text, and the help text
** broken at spaces to fit a width.
*/
#include "messages.h"

#include "console.h"
#include "looks.h"
#include "output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

// Each kind's look, which the screen reads back from what is printed.
static const Look KIND_LOOKS[] = {LOOK_REFUSAL, LOOK_WARNING};

static struct {
    bool colours;
    bool wrap_help;
} style;

void Set_message_style(bool colours, bool wrap_help) {
    style.colours = colours;
    style.wrap_help = wrap_help;
}

// Says `text` as Say does; `lasts` tells whether it lasts until it is sent,
// so that it need not be copied.
static void Say_text(Message_kind kind, std::string_view text, bool lasts) {
    if (!style.colours) {
        if (lasts) {
            Put_kept(text.data(), text.size());
        } else {
            Put_output(text.data(), text.size());
        }
        return;
    }
    // The line breaks around the text stay outside the colour, so that no
    // attribute is on at the start of a line the text does not reach. A text
    // of line breaks only has them all before its (empty) coloured part:
    // npos + 1 is 0.
    const std::size_t start = std::min(text.find_first_not_of('\n'), text.size());
    const std::size_t end = std::max(text.find_last_not_of('\n') + 1, start);
    Put_output(text.data(), start);
    Put_text(LOOKS[KIND_LOOKS[kind]].alone);
    Put_output(text.data() + start, end - start);
    Put_text(LOOK_RESET);
    Put_output(text.data() + end, text.size() - end);
}

void Say(Message_kind kind, std::string_view text) {
    Say_text(kind, text, true);
}

// The id that a trial's creation has not drawn yet, shown as '?', or -1.
static int id_not_drawn = -1;

void Set_id_not_drawn(int id) {
    id_not_drawn = id;
}

// Says `text` with each '#' replaced by the next of `numbers`; where they
// are ids, the one not drawn yet as '?'.
static void Say_with_numbers(Message_kind kind, std::string_view text,
                             std::initializer_list<int> numbers, bool ids) {
    // Made by hand: snprintf cost more than all the rest of a warning.
    char said[160];
    char *out = said;
    for (const int number : numbers) {
        const std::size_t mark = text.find('#');
        if (mark == std::string_view::npos) {
            break;
        }
        out = std::copy_n(text.data(), mark, out);
        if (ids && number == id_not_drawn) {
            *out++ = '?';
        } else {
            out = std::to_chars(out, said + sizeof said, number).ptr;
        }
        text.remove_prefix(mark + 1);
    }
    out = std::copy(text.begin(), text.end(), out);
    Say_text(kind, std::string_view(said, static_cast<std::size_t>(out - said)), false);
}

void Say_numbers(Message_kind kind, std::string_view text, std::initializer_list<int> numbers) {
    Say_with_numbers(kind, text, numbers, false);
}

void Say_ids(Message_kind kind, std::string_view text, std::initializer_list<int> ids) {
    Say_with_numbers(kind, text, ids, true);
}

// Prints the line [line, end) broken at spaces into pieces of at most
// `columns`, those after the first indented by `indent`; a word longer than
// a piece is broken where the piece ends.
static void Put_wrapped(const char *line, const char *end, int columns, int indent) {
    int room = columns;
    while (end - line > room) {
        const char *cut = line + room;
        while (cut > line && *cut != ' ') {
            --cut;
        }
        const bool at_space = cut > line;
        if (!at_space) {
            cut = line + room;
        }
        Put_output(line, static_cast<std::size_t>(cut - line));
        Put_output("\n", 1);
        for (int space = 0; space < indent; ++space) {
            Put_output(" ", 1);
        }
        line = at_space ? cut + 1 : cut;
        room = columns - indent;
    }
    Put_output(line, static_cast<std::size_t>(end - line));
}

void Say_help(const char *text) {
    Say_help_in(text, style.wrap_help ? Output_window_columns() : 0);
}

void Say_help_in(const char *text, int columns) {
    // Too narrow to indent anything sensibly: left as the terminal wraps it.
    if (columns < 20) {
        Put_kept(text, std::strlen(text));
        return;
    }
    for (const char *line = text; *line != '\0';) {
        const char *end = std::strchr(line, '\n');
        if (end == nullptr) {
            end = line + std::strlen(line);
        }
        // Continued lines are indented under the text after a command's "-> ".
        Put_wrapped(line, end, columns, 3);
        if (*end == '\0') {
            break;
        }
        Put_output("\n", 1);
        line = end + 1;
    }
}
