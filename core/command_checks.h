/*
** The reader's checks, field by field in their order, each saying why a
** line is refused instead of printing it, and the message each refusal
** prints. The reader prints them; the reading of a half-typed line reads
** them without a word.
*/
#pragma once

#include "rectworld.h"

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
