/*
** What the program says beside the picture: refusals and warnings, which
** stand out at a person's colour terminal, and the help text, which is
** wrapped to a narrow terminal's width. Elsewhere every byte is as written.
*/
#pragma once

#include <initializer_list>
#include <string_view>

enum Message_kind {
    REFUSAL_MESSAGE, // a command refused, or memory that could not be had
    WARNING_MESSAGE, // a rectangle touching a neighbour
};

// Makes messages coloured or not, and the help wrapped or not to the width
// of the terminal at standard output, as it is when the help is printed.
// Plain and unwrapped at the start.
void Set_message_style(bool colours, bool wrap_help);

// Prints the help text `text` as Say_help does, wrapped at `columns` (less
// than 20: not wrapped at all).
void Say_help_in(const char *text, int columns);

// Prints `text`, which must last (it is sent from where it lies, as a
// literal can be), on standard output, in its kind's colour where the style
// asks for colours. A literal's length is known where it is written.
void Say(Message_kind kind, std::string_view text);

// Prints `text` as Say does, with each '#' in it replaced by the next of
// `numbers` in decimal, as long as there are numbers. `text` is at most 120
// characters, with at most three numbers; it need not last.
void Say_numbers(Message_kind kind, std::string_view text, std::initializer_list<int> numbers);

// Prints `text` as Say_numbers does, its numbers being rectangles' ids: the
// one that Set_id_not_drawn names shows as '?'.
void Say_ids(Message_kind kind, std::string_view text, std::initializer_list<int> ids);

// Makes Say_ids show `id` as '?' from now on (-1: none): a trial's creation,
// whose id is drawn only when the turn itself makes the rectangle.
void Set_id_not_drawn(int id);

// Prints the help text `text` on standard output, each line wrapped at word
// boundaries where the style asks for a width: the same words in the same
// order, each continued line indented.
void Say_help(const char *text);
