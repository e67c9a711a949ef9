/*
** The key decoder: UTF-8 characters, and the pointer's reports in their two
** forms, ESC [ < code ; column ; row M (or m, a release) and ESC [ M with
** three bytes each 32 past its number.
*/
#include "key_decoder.h"

// What the terminal numbers a report's button with: the low bits the
// button, then Shift, Alt and Ctrl held (read as not held), a motion, the
// wheel, and the buttons past the wheel's (8 to 11), which point at nothing.
static constexpr int BUTTON_BITS = 3;
static constexpr int MOTION_BIT = 32;
static constexpr int WHEEL_BIT = 64;
static constexpr int EXTRA_BUTTON_BIT = 128;
static constexpr int NO_BUTTON = 3;

// The largest number a report's field may have.
static constexpr int REPORT_LARGEST = 0xffff;

static Key_decoded Key(Key_kind kind, int used) {
    return Key_decoded{kind, used, 0, {}, false};
}

// Wait for the next input, for `ms` milliseconds or (-1) as long as it takes.
static Key_decoded More(int ms) {
    return Key_decoded{KEY_MORE, 0, ms, {}, false};
}

// Whether `input` is a byte, not the interrupt or the end.
static bool Is_byte(int input) {
    return input >= 0 && input <= 0xff;
}

// How many bytes the UTF-8 character that `lead` starts has, or 0 when it
// starts none.
static int Utf8_length(int lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

// Whether `input` may follow the lead `lead` and `count` bytes in all of a
// UTF-8 character: no overlong form, no surrogate, nothing past U+10FFFF.
static bool Utf8_continues(int lead, int count, int input) {
    if (count == 1) {
        switch (lead) {
        case 0xe0:
            return input >= 0xa0 && input <= 0xbf;
        case 0xed:
            return input >= 0x80 && input <= 0x9f;
        case 0xf0:
            return input >= 0x90 && input <= 0xbf;
        case 0xf4:
            return input >= 0x80 && input <= 0x8f;
        default:
            break;
        }
    }
    return input >= 0x80 && input <= 0xbf;
}

static Key_decoded Character(const int *inputs, int count) {
    const int length = Utf8_length(inputs[0]);
    if (length == 0) {
        return Key(KEY_CHARACTER_CUT, 1);
    }
    for (int at = 1; at < length; ++at) {
        if (at >= count) {
            return More(-1);
        }
        if (!Utf8_continues(inputs[0], at, inputs[at])) {
            return Key(KEY_CHARACTER_CUT, at);
        }
    }
    return Key(KEY_CHARACTER, length);
}

// The report of `code` at the 1-based `column` and `row`, ended by `final`
// ('m': a release), `used` inputs long.
static Key_decoded Pointer_report(int code, int column, int row, int final, int used) {
    Key_decoded key{KEY_REPORT, used, 0, {}, false};
    key.pointer = Pointer{POINTER_PRESS, code & BUTTON_BITS, column - 1, row - 1, 0, 0};
    if ((code & EXTRA_BUTTON_BIT) != 0) {
        return Key(KEY_REPORT_BROKEN, used);
    }
    if ((code & WHEEL_BIT) != 0) {
        // Up and down; the wheel's sideways turns point at nothing.
        if ((code & BUTTON_BITS) > 1) {
            return Key(KEY_REPORT_BROKEN, used);
        }
        key.pointer.kind = POINTER_WHEEL;
        key.pointer.step = (code & BUTTON_BITS) == 0 ? 1 : -1;
    } else if (final == 'm' || (code & (BUTTON_BITS | MOTION_BIT)) == NO_BUTTON) {
        key.pointer.kind = POINTER_RELEASE; // the older form names no button
    } else if ((code & MOTION_BIT) != 0) {
        key.pointer.kind = (code & BUTTON_BITS) == NO_BUTTON ? POINTER_HOVER : POINTER_DRAG;
    }
    if (column < 1 || row < 1) {
        key.kind = KEY_REPORT_BROKEN;
    }
    return key;
}

// ESC [ M and three bytes, each 32 past its number: a byte under 32 (or the
// interrupt, or the end) breaks it off, and is a key of its own.
static Key_decoded Older_report(const int *inputs, int count, bool timed_out) {
    static constexpr int FIRST = 3;
    for (int at = FIRST; at < FIRST + 3; ++at) {
        if (at >= count) {
            return timed_out ? Key(KEY_REPORT_BROKEN, at) : More(REPORT_ENDS_MS);
        }
        if (!Is_byte(inputs[at]) || inputs[at] < 0x20) {
            return Key(KEY_REPORT_BROKEN, at);
        }
    }
    return Pointer_report(inputs[FIRST] - 0x20, inputs[FIRST + 1] - 0x20, inputs[FIRST + 2] - 0x20,
                          'M', FIRST + 3);
}

// Whether `input` may stand inside a report of numbers: anything printable
// (a broken report's junk too), never a control byte, Ctrl-C or the end.
static bool Inside_a_report(int input) {
    return Is_byte(input) && input >= 0x20 && input != 0x7f;
}

// ESC [ < code ; column ; row M (or m): three numbers of digits alone, each
// at most REPORT_LARGEST. A report runs to its first M or m, so a broken one
// (a field missing or too many, a number too large, a byte no number holds)
// is read whole as nothing; one that has no end within REPORT_MOST_BYTES
// ends there. A control byte, Ctrl-C or the end breaks it off, and is a key
// of its own; so is what time cut it off before (`timed_out`).
static Key_decoded Report_of_numbers(const int *inputs, int count, bool timed_out) {
    static constexpr int FIRST = 3;
    int numbers[3] = {};
    int field = 0;
    bool sound = true;
    for (int at = FIRST; at < FIRST + REPORT_MOST_BYTES; ++at) {
        if (at >= count) {
            return timed_out ? Key_decoded{KEY_REPORT_BROKEN, at, 0, {}, true}
                             : More(REPORT_ENDS_MS);
        }
        const int input = inputs[at];
        if (!Inside_a_report(input)) {
            return Key(KEY_REPORT_BROKEN, at);
        }
        if (input == 'M' || input == 'm') {
            return sound && field == 2
                       ? Pointer_report(numbers[0], numbers[1], numbers[2], input, at + 1)
                       : Key(KEY_REPORT_BROKEN, at + 1);
        }
        if (input >= '0' && input <= '9' && sound) {
            numbers[field] = numbers[field] * 10 + (input - '0');
            sound = numbers[field] <= REPORT_LARGEST;
        } else if (input == ';' && field < 2) {
            ++field;
        } else {
            sound = false;
        }
    }
    // Too long for a report: what may follow of it is its tail.
    return Key_decoded{KEY_REPORT_BROKEN, FIRST + REPORT_MOST_BYTES, 0, {}, true};
}

// What follows a report of numbers that time cut off, when it comes at
// last: its numbers and separators to its end, read as nothing; any other
// input ends the tail, and is read as ever.
static Key_decoded Report_tail(const int *inputs, int count, bool timed_out) {
    for (int at = 0; at < REPORT_MOST_BYTES; ++at) {
        if (at >= count) {
            return timed_out || at == 0 ? Key(KEY_REPORT_BROKEN, at) : More(REPORT_ENDS_MS);
        }
        const int input = inputs[at];
        if (input == 'M' || input == 'm') {
            return Key(KEY_REPORT_BROKEN, at + 1);
        }
        if (!((input >= '0' && input <= '9') || input == ';')) {
            return Key(KEY_REPORT_BROKEN, at);
        }
    }
    return Key(KEY_REPORT_BROKEN, REPORT_MOST_BYTES);
}

// An Esc: a report where ESC [ M or ESC [ < follow it in time, else a key.
static Key_decoded Escape(const int *inputs, int count, bool timed_out) {
    if (count < 2) {
        return timed_out ? Key(KEY_BYTE, 1) : More(REPORT_FOLLOWS_MS);
    }
    if (inputs[1] != '[') {
        return Key(KEY_BYTE, 1);
    }
    if (count < 3) {
        return timed_out ? Key(KEY_BYTE, 1) : More(REPORT_FOLLOWS_MS);
    }
    if (inputs[2] == 'M') {
        return Older_report(inputs, count, timed_out);
    }
    if (inputs[2] == '<') {
        return Report_of_numbers(inputs, count, timed_out);
    }
    return Key(KEY_BYTE, 1);
}

Key_decoded Decode_key(const int *inputs, int count, bool utf8, bool timed_out, bool report_tail) {
    if (count <= 0) {
        return More(-1);
    }
    if (report_tail && Is_byte(inputs[0]) &&
        ((inputs[0] >= '0' && inputs[0] <= '9') || inputs[0] == ';' || inputs[0] == 'M' ||
         inputs[0] == 'm')) {
        return Report_tail(inputs, count, timed_out);
    }
    const int first = inputs[0];
    if (first == INPUT_INTERRUPT) {
        return Key(KEY_INTERRUPT, 1);
    }
    if (!Is_byte(first)) {
        return Key(KEY_END, 1);
    }
    if (first == ESCAPE_BYTE) {
        return Escape(inputs, count, timed_out);
    }
    if (utf8 && first >= 0x80) {
        return Character(inputs, count);
    }
    return Key(KEY_BYTE, 1);
}
