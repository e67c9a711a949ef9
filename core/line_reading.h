/*
** The one reading of a line: what the reader's checks make of any line,
** whole or half-typed: its command, where each field lies and what it
** holds, which field a refusal is about, and whether the line is accepted,
** can still become so, or cannot. The preview, the colours of the line
** typed and Tab read the reading, and never the line or the messages.
*/
#pragma once

#include "command_checks.h"
#include "commands.h"
#include "rectworld.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum Line_verdict : std::uint8_t {
    LINE_BLANK,    // nothing but white space
    LINE_ACCEPTED, // the reader takes it as it stands
    LINE_BEGUN,  // refused as it stands, but what may still be typed after it can make it accepted
    LINE_WRONG,  // refused, whatever follows
    LINE_UNREAD, // too long to hold, or memory was short
};

// [start, end) of a part of the line, counted from its first byte as given;
// start == end where it is not typed.
struct Line_place {
    std::size_t start;
    std::size_t end;
};

// The longest line read; a longer one is LINE_UNREAD.
inline constexpr std::size_t READ_LINE_SIZE = 512;

struct Line_reading {
    Line_verdict verdict;
    const Command *command; // the command its first word names, or null
    Line_place word;        // its first word
    bool word_ended;        // something follows the word, a space at least
    // Each field of the command's, in the table's order: where it is typed
    // and the number it holds as the checks read it.
    int fields_typed;
    Line_place field[MOST_FIELDS];
    std::int32_t value[MOST_FIELDS];
    bool field_typed[MOST_FIELDS];
    // The field that the line's end is typing, or is about to (after its
    // ',' or '+'), or -1: the word is being typed, or the argument ended.
    int open_field;
    Refusal refusal;       // why the line is refused as it stands; REFUSED_NOT when accepted
    int refused_field;     // the field the refusal is about, or -1
    Coordinate coordinate; // an accepted create, move or delete, as the reader fills it
};

// Reads the `size` bytes at `text` as the reader would read them if they
// were the whole line (white space before them skipped, a carriage return
// at their end dropped, cut at a NUL), without printing anything.
void Read_line(const char *text, std::size_t size, Line_reading *reading);

// Returns the reading of the `size` bytes at `text`, as Read_line makes it,
// made once for a text and shared by every reader of it until another text
// is read (the preview, the line's colours, Tab and the pointer read the
// line at each key). The reading is this module's and lasts until the next
// call.
const Line_reading &Reading_of(const char *text, std::size_t size);
