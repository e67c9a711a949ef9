/*
** The one reading of a line: the reader's checks, which say why a line is
** refused without printing it, and what they make of any line, whole or
** half-typed: its command, where each field lies, which field a refusal is
** about, and whether the line is accepted, can still become so, or cannot.
** The reader prints what the checks say; the preview, the colours of the
** line typed and Tab read the reading, and never the line or the messages.
*/
#pragma once

#include "commands.h"
#include "rectworld.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Why the reader refuses a line: each is one message of its own.
enum Refusal : std::uint8_t {
    REFUSED_NOT, // accepted
    REFUSED_NO_WORD,
    REFUSED_UNKNOWN_WORD,
    REFUSED_MISSING_COORDINATES,
    REFUSED_PLUS_COUNT,
    REFUSED_FURTHER_WORD,
    REFUSED_X,
    REFUSED_MISSING_Y,
    REFUSED_Y,
    REFUSED_MORE_ELEMENTS,
    REFUSED_L,
    REFUSED_X_AND_L,
    REFUSED_MISSING_H,
    REFUSED_H,
    REFUSED_Y_AND_H,
    REFUSED_P,
    REFUSED_SURPLUS,
    REFUSED_NO_MEMORY, // a long argument word's copy could not be had
};

// The message that `refusal` prints, with its line breaks, as a literal
// (it lasts); empty for REFUSED_NOT and REFUSED_NO_WORD, which print none.
// An unknown word's message is followed by the help text.
std::string_view Refusal_message(Refusal refusal);

// The checks of the reader, in its order, printing nothing; each cuts up
// the text it is given, as strtok would.
// The count of the argument word's '+'-fields for `action`.
Refusal Check_plus_fields(char *text, char action);
// The "x,y" before the first '+', written into `command` as they pass.
Refusal Check_coordinates(char *text, Coordinate *command);
// The "l,h" or "p" after the first '+', written into `command` as they pass.
Refusal Check_last_part(char *text, Coordinate *command);
// A whole lower-cased line: its word, its argument word and every check.
// Help and exit pass with `command` untouched; the line keeps only its
// first word.
Refusal Check_line(char *line, Coordinate *command);

// Reads `text` as the checks do and returns the number its field `field`
// holds: white space, a sign, digits; 0 for none; the 32-bit range's end
// for a number beyond it.
std::int32_t Read_number(const char *field);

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
