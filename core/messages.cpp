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

// Each kind's look where it is printed in colour; the help is never coloured.
static const Look KIND_LOOKS[MESSAGE_KINDS] = {LOOK_REFUSAL, LOOK_WARNING, LOOK_PLAIN,
                                               LOOK_REFUSAL};

Look Message_look(Message_kind kind) {
    return KIND_LOOKS[kind];
}

static struct {
    bool colours;
    bool wrap_help;
    const Said_receiver *receiver;
} style;

bool Messages_coloured() {
    return style.colours;
}

void Set_message_style(bool colours, bool wrap_help) {
    style.colours = colours;
    style.wrap_help = wrap_help;
}

const Said_receiver *Set_said_receiver(const Said_receiver *receiver) {
    const Said_receiver *before = style.receiver;
    style.receiver = receiver;
    return before;
}

// Prints `text` of `kind`; `lasts` tells whether it lasts until it is sent,
// so that it need not be copied.
static void Print_text(Message_kind kind, std::string_view text, bool lasts) {
    if (!style.colours || kind == HELP_MESSAGE) {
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

// A record of `text` of `kind` that names no number and gives no reason.
static Said Plain_said(Message_kind kind, std::string_view text) {
    return Said{kind, text, text, {}, 0, false, NO_REASON, -1};
}

// Hands `said` to the receiver, or prints its text.
static void Tell_or_print(const Said &said, bool lasts) {
    if (style.receiver != nullptr) {
        style.receiver->take(style.receiver->context, said);
        return;
    }
    Print_text(said.kind, said.text, lasts);
}

void Say(Message_kind kind, std::string_view text) {
    Tell_or_print(Plain_said(kind, text), true);
}

std::size_t Said_text(const Said &said, int unknown_id, char *out, std::size_t size) {
    // Made by hand: snprintf cost more than all the rest of a warning.
    char *at = out;
    char *const end = out + size;
    std::string_view text = said.form;
    for (int n = 0; n < said.number_count; ++n) {
        const std::size_t mark = text.find('#');
        if (mark == std::string_view::npos || mark > static_cast<std::size_t>(end - at)) {
            break;
        }
        at = std::copy_n(text.data(), mark, at);
        if (said.ids && said.numbers[n] == unknown_id && at < end) {
            *at++ = '?';
        } else {
            at = std::to_chars(at, end, said.numbers[n]).ptr;
        }
        text.remove_prefix(mark + 1);
    }
    const std::size_t rest = std::min(text.size(), static_cast<std::size_t>(end - at));
    at = std::copy_n(text.data(), rest, at);
    return static_cast<std::size_t>(at - out);
}

// Says `said`, its form's '#' each replaced by the next of `numbers`.
static void Say_with_numbers(Said said, std::initializer_list<int> numbers) {
    for (const int number : numbers) {
        if (said.number_count < MOST_SAID_NUMBERS) {
            said.numbers[said.number_count++] = number;
        }
    }
    char words[160];
    said.text = std::string_view(words, Said_text(said, -1, words, sizeof words));
    Tell_or_print(said, false);
}

void Say_numbers(Message_kind kind, std::string_view text, std::initializer_list<int> numbers) {
    Say_with_numbers(Said{kind, {}, text, {}, 0, false, NO_REASON, -1}, numbers);
}

void Say_ids(Message_kind kind, std::string_view text, std::initializer_list<int> ids) {
    Say_with_numbers(Said{kind, {}, text, {}, 0, true, NO_REASON, -1}, ids);
}

void Say_refused(Refusal_reason reason, int in_the_way, std::string_view text,
                 std::initializer_list<int> numbers) {
    Say_with_numbers(Said{REFUSAL_MESSAGE, {}, text, {}, 0, false, reason, in_the_way}, numbers);
}

// Where the piece of at most `room` characters that begins the line
// [line, end) ends: at its last space, or, for a word longer than the room,
// where the room ends. *next is where the next piece begins.
static const char *Piece_end(const char *line, const char *end, int room, const char **next) {
    if (end - line <= room) {
        *next = end;
        return end;
    }
    const char *cut = line + room;
    while (cut > line && *cut != ' ') {
        --cut;
    }
    if (cut > line) {
        *next = cut + 1;
        return cut;
    }
    *next = line + room;
    return line + room;
}

// Continued lines are indented under the text after a command's "-> ".
static constexpr int HELP_INDENT = 3;

// Too narrow to indent anything sensibly: left as the terminal wraps it.
static constexpr int NARROWEST_WRAP = 20;

void Wrap_help(const char *text, int columns, void (*line)(void *context, std::string_view piece),
               void *context) {
    char piece[512];
    for (const char *start = text; *start != '\0';) {
        const char *end = std::strchr(start, '\n');
        if (end == nullptr) {
            end = start + std::strlen(start);
        }
        if (columns < NARROWEST_WRAP) {
            line(context, std::string_view(start, static_cast<std::size_t>(end - start)));
        } else {
            int indent = 0;
            for (const char *at = start;;) {
                const char *next = nullptr;
                const char *cut = Piece_end(at, end, columns - indent, &next);
                const auto size = static_cast<std::size_t>(cut - at);
                const std::size_t kept = std::min(size, sizeof piece - HELP_INDENT);
                std::memset(piece, ' ', static_cast<std::size_t>(indent));
                std::memcpy(piece + indent, at, kept);
                line(context, std::string_view(piece, static_cast<std::size_t>(indent) + kept));
                indent = HELP_INDENT;
                at = next;
                if (at >= end) {
                    break;
                }
            }
        }
        if (*end == '\0') {
            break;
        }
        start = end + 1;
    }
}

int Help_columns() {
    return style.wrap_help ? Output_window_columns() : 0;
}

void Say_help(const char *text) {
    if (style.receiver != nullptr) {
        style.receiver->take(style.receiver->context, Plain_said(HELP_MESSAGE, text));
        return;
    }
    Say_help_in(text, Help_columns());
}

// Prints a line of the wrapped help, after a line break unless it is the first.
static void Print_help_line(void *context, std::string_view piece) {
    bool *first = static_cast<bool *>(context);
    if (!*first) {
        Put_output("\n", 1);
    }
    *first = false;
    Put_output(piece.data(), piece.size());
}

// Prints the help `text` wrapped at `columns`; `lasts` as for Print_text.
static void Print_help_text(const char *text, int columns, bool lasts) {
    if (columns < NARROWEST_WRAP) {
        Print_text(HELP_MESSAGE, text, lasts);
        return;
    }
    bool first = true;
    Wrap_help(text, columns, Print_help_line, &first);
    // Wrap_help leaves out the line break that ends the text.
    const std::size_t size = std::strlen(text);
    if (size > 0 && text[size - 1] == '\n') {
        Put_output("\n", 1);
    }
}

void Say_help_in(const char *text, int columns) {
    Print_help_text(text, columns, true);
}

void Keep_said(Said_kept *kept, Message_kind kind, std::string_view text) {
    if (kept->count >= SAID_KEPT_MOST || kept->size >= sizeof kept->bytes) {
        return;
    }
    const std::size_t size = std::min(text.size(), sizeof kept->bytes - kept->size - 1);
    auto &item = kept->items[kept->count++];
    item.kind = kind;
    item.start = static_cast<std::uint16_t>(kept->size);
    item.size = static_cast<std::uint16_t>(size);
    std::memcpy(kept->bytes + kept->size, text.data(), size);
    kept->bytes[kept->size + size] = '\0';
    kept->size += size + 1;
}

std::string_view Kept_text(const Said_kept &kept, int at) {
    return std::string_view(kept.bytes + kept.items[at].start, kept.items[at].size);
}

void Say_kept(const Said_kept &kept) {
    for (int at = 0; at < kept.count; ++at) {
        const Message_kind kind = kept.items[at].kind;
        const std::string_view text = Kept_text(kept, at);
        if (style.receiver != nullptr) {
            style.receiver->take(style.receiver->context, Plain_said(kind, text));
        } else if (kind == HELP_MESSAGE) {
            Print_help_text(text.data(), Help_columns(), false);
        } else {
            Print_text(kind, text, false);
        }
    }
}
