/*
** What the program says beside the picture, as records: refusals, warnings,
** the help and what memory could not be had, each with its words and the
** numbers it names. Printed, they stand out at a person's colour terminal
** and the help is wrapped to a narrow one's width; elsewhere every byte is
** as written. A screen or a trial takes the records themselves instead.
*/
#pragma once

#include "looks.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

enum Message_kind : std::uint8_t {
    REFUSAL_MESSAGE, // a command refused
    WARNING_MESSAGE, // a rectangle touching a neighbour
    HELP_MESSAGE,    // the list of commands and what leads to it
    MEMORY_MESSAGE,  // memory that could not be had
};
inline constexpr int MESSAGE_KINDS = 4;

// Why the world refuses a command, as a refusal of the world tells it.
enum Refusal_reason : std::uint8_t {
    NO_REASON,          // no refusal of the world's
    NO_RECTANGLE_THERE, // no rectangle holds the cell a move or a delete names
    OFF_THE_WORLD,      // a move would take the rectangle past the world's side
    IN_THE_WAY,         // another rectangle takes the place (`in_the_way` names it)
    WORLD_FULL,         // the world holds as many rectangles as it may
};

// The most numbers a message names.
inline constexpr int MOST_SAID_NUMBERS = 3;

// A message: its kind, its words as a pipe gets them (no colour, the help
// not wrapped), and the numbers it names: `form` is the text with a '#'
// where each goes, in order (the text itself where it names none); `ids`
// when they are rectangles' ids. The texts last only while the receiver's
// `take` runs.
struct Said {
    Message_kind kind;
    std::string_view text;
    std::string_view form;
    int numbers[MOST_SAID_NUMBERS];
    int number_count;
    bool ids;
    // For a refusal of the world's: why, and the id of the rectangle in the
    // way (else -1).
    Refusal_reason reason;
    int in_the_way;
};

// Who takes the records instead of standard output: `take(context, said)`.
struct Said_receiver {
    void (*take)(void *context, const Said &said);
    void *context;
};

// Makes what is said from now on go to `receiver` as records instead of
// standard output (null: standard output again); returns the receiver set
// before, for the caller to set again. The receiver must last while it is set.
const Said_receiver *Set_said_receiver(const Said_receiver *receiver);

// The look a message of `kind` is printed in where there are colours.
Look Message_look(Message_kind kind);

// Whether messages are printed in colour, as Set_message_style says.
bool Messages_coloured();

// Makes messages coloured or not, and the help wrapped or not to the width
// of the terminal at standard output, as it is when the help is printed.
// Plain and unwrapped at the start.
void Set_message_style(bool colours, bool wrap_help);

// Says `text`, which must last (it is printed from where it lies, as a
// literal can be), of its `kind`: printed on standard output in the kind's
// colour where the style asks for colours, or handed to the receiver.
void Say(Message_kind kind, std::string_view text);

// Says `text` as Say does, with each '#' in it replaced by the next of
// `numbers` in decimal, as long as there are numbers. `text` is at most 120
// characters, with at most three numbers; it need not last.
void Say_numbers(Message_kind kind, std::string_view text, std::initializer_list<int> numbers);

// Says the world's refusal `text` as Say_numbers does, with why it refuses
// and the rectangle in the way (-1: none).
void Say_refused(Refusal_reason reason, int in_the_way, std::string_view text,
                 std::initializer_list<int> numbers);

// Says `text` as Say_numbers does, its numbers being rectangles' ids.
void Say_ids(Message_kind kind, std::string_view text, std::initializer_list<int> ids);

// Says the help text `text` (it must last): printed with each line wrapped
// at word boundaries where the style asks for a width, the same words in the
// same order, each continued line indented.
void Say_help(const char *text);

// Prints the help text `text` as Say_help does, wrapped at `columns` (less
// than 20: not wrapped at all), whatever receives the records.
void Say_help_in(const char *text, int columns);

// Hands each line of `text` wrapped as Say_help_in wraps it at `columns` to
// `line(context, piece)`, its line break left out.
void Wrap_help(const char *text, int columns, void (*line)(void *context, std::string_view piece),
               void *context);

// The width the help is wrapped at now: the window's where the style wraps
// it, else 0 (not wrapped).
int Help_columns();

// Writes into `out` (`size` bytes, of which at most 160 are used) the text of
// `said` with its numbers, an id that is `unknown_id` as '?'; returns its
// length. A trial's creation names its new rectangle so.
std::size_t Said_text(const Said &said, int unknown_id, char *out, std::size_t size);

// What was said, kept past its telling: each record's kind and its text
// (with its numbers, each '\0'-ended), copied, up to the room there is.
inline constexpr std::size_t SAID_KEPT_SIZE = 1 << 14;
inline constexpr int SAID_KEPT_MOST = 256;
struct Said_kept {
    char bytes[SAID_KEPT_SIZE];
    std::size_t size;
    struct {
        Message_kind kind;
        std::uint16_t start;
        std::uint16_t size;
    } items[SAID_KEPT_MOST];
    int count;
};

// Keeps `text` of `kind` after what `kept` holds; what does not fit is cut,
// and a record past the last room is dropped.
void Keep_said(Said_kept *kept, Message_kind kind, std::string_view text);

// Returns the text of the record `at` of `kept`, which keeps it.
std::string_view Kept_text(const Said_kept &kept, int at);

// Says again each record of `kept`, in order, as it was said: printed (the
// help wrapped as the style says) or handed to the receiver.
void Say_kept(const Said_kept &kept);
