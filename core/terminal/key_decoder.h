/*
** The key decoder: what the inputs that come from a terminal begin with, one
** key at a time, worked out from the inputs alone (no terminal, no readline,
** no clock): a byte, a UTF-8 character whole or broken off, a pointer's
** report or a broken one, an interrupt, the end. The key reader reads the
** terminal and waits as the decoder asks; what it does with each key is
** its own.
*/
#pragma once

#include "events.h"

#include <cstdint>

// What the terminal's reader puts among the bytes (0 to 255) it read: the
// interrupt key (Ctrl-C) and the end of the input.
inline constexpr int INPUT_INTERRUPT = 0x100;
inline constexpr int INPUT_END = -1;

// The byte that begins every escape sequence and every pointer's report.
inline constexpr int ESCAPE_BYTE = 0x1b;

// How long the bytes after an Esc may take to come and still be read as a
// report: a terminal writes a report whole, and a person typing Esc [ takes
// longer than this between keys.
inline constexpr int REPORT_FOLLOWS_MS = 15;

// How long a report begun may take to come whole; one cut off for longer is
// dropped.
inline constexpr int REPORT_ENDS_MS = 400;

// The most bytes of a report's numbers, its end among them.
inline constexpr int REPORT_MOST_BYTES = 32;

// The most inputs a key takes, with the one that may break it off.
inline constexpr int KEY_MOST_INPUTS = 3 + REPORT_MOST_BYTES + 1;

enum Key_kind : std::uint8_t {
    KEY_MORE,          // too few inputs to tell: the next, within `wait_ms`
    KEY_BYTE,          // one byte: a key, or an Esc that begins no report
    KEY_CHARACTER,     // a UTF-8 character, whole
    KEY_CHARACTER_CUT, // bytes of UTF-8 that begin no character, or one broken off
    KEY_REPORT,        // a pointer's report, in `pointer`
    KEY_REPORT_BROKEN, // a report cut off, broken or pointing at nothing: read as nothing
    KEY_INTERRUPT,     // Ctrl-C
    KEY_END,           // the input has ended
};

// A key decoded: its kind, how many inputs it takes from the first (1 for
// KEY_END and KEY_INTERRUPT; none for KEY_MORE), how long to wait for the
// next input where it is KEY_MORE (-1: for as long as it takes), what a
// report says, and whether time cut a report of numbers off (its tail may
// come later).
struct Key_decoded {
    Key_kind kind;
    int used;
    int wait_ms;
    Pointer pointer;
    bool cut;
};

// The key that the `count` inputs at `inputs` (bytes, INPUT_INTERRUPT,
// INPUT_END) begin; `utf8` when typed text is UTF-8, `timed_out` when no
// input came within the wait that the last KEY_MORE for them asked for,
// `report_tail` when the key before was a report time cut off (its numbers
// and end, if they come now, are read as nothing). Never fails: any inputs
// decode to a key or to KEY_MORE.
Key_decoded Decode_key(const int *inputs, int count, bool utf8, bool timed_out,
                       bool report_tail = false);
