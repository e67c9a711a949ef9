/*
** The key decoder, without a terminal: inputs as the key reader gets them,
** one at a time and with pauses, and the keys they make, in order.
*/
#include "row_name.h"
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// In a script of inputs: no input comes for longer than any wait.
constexpr int PAUSE = -2;
constexpr int ESC = 0x1b;
constexpr int CTRL_C = INPUT_INTERRUPT;

// The inputs of `text`, a byte each.
std::vector<int> Bytes(const std::string &text) {
    std::vector<int> inputs;
    for (const char c : text) {
        inputs.push_back(static_cast<unsigned char>(c));
    }
    return inputs;
}

std::vector<int> Then(std::vector<int> first, const std::vector<int> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string Described(const Key_decoded &key, const int *inputs) {
    static const char *const POINTER_KINDS[] = {"press", "drag",  "release",
                                                "hover", "wheel", "nudge"};
    char text[64];
    switch (key.kind) {
    case KEY_MORE:
        return "more";
    case KEY_BYTE:
        std::snprintf(text, sizeof text, "byte %02x", inputs[0]);
        return text;
    case KEY_CHARACTER:
    case KEY_CHARACTER_CUT: {
        std::string hex = key.kind == KEY_CHARACTER ? "character " : "cut ";
        for (int at = 0; at < key.used; ++at) {
            std::snprintf(text, sizeof text, "%02x", inputs[at]);
            hex += text;
        }
        return hex;
    }
    case KEY_REPORT:
        std::snprintf(text, sizeof text, "%s %d at %d,%d step %d", POINTER_KINDS[key.pointer.kind],
                      key.pointer.button, key.pointer.column, key.pointer.row, key.pointer.step);
        return text;
    case KEY_REPORT_BROKEN:
        return "broken report";
    case KEY_INTERRUPT:
        return "interrupt";
    case KEY_END:
        return "end";
    }
    return "?";
}

// The keys that `script` makes, read as the key reader reads: each input
// added when the decoder asks for more, a pause a wait that runs out (where
// the decoder waits for ever, a pause is only a pause), the end after the
// script. One key a line.
std::string Keys_of(const std::vector<int> &script, bool utf8) {
    std::vector<int> pending;
    std::string keys;
    std::size_t next = 0;
    bool timed_out = false;
    bool tail = false;
    for (int steps = 0; steps < 1000; ++steps) {
        const Key_decoded key =
            Decode_key(pending.data(), static_cast<int>(pending.size()), utf8, timed_out, tail);
        if (key.kind == KEY_MORE) {
            EXPECT_LT(pending.size(), static_cast<std::size_t>(KEY_MOST_INPUTS));
            if (next < script.size() && script[next] == PAUSE) {
                ++next;
                timed_out = key.wait_ms >= 0;
                continue;
            }
            pending.push_back(next < script.size() ? script[next++] : INPUT_END);
            continue;
        }
        EXPECT_GE(key.used, 1);
        EXPECT_LE(key.used, static_cast<int>(pending.size()));
        timed_out = false;
        tail = key.kind == KEY_REPORT_BROKEN && key.cut;
        keys += Described(key, pending.data()) + "\n";
        if (key.kind == KEY_END) {
            return keys;
        }
        pending.erase(pending.begin(), pending.begin() + key.used);
    }
    ADD_FAILURE() << "the keys never end";
    return keys;
}

struct Keys_row {
    const char *name;
    std::vector<int> script;
    bool utf8;
    std::string keys; // one a line, the end left out
};

void PrintTo(const Keys_row &row, std::ostream *out) {
    *out << row.name;
}

class KeyDecoder : public testing::TestWithParam<Keys_row> {};

TEST_P(KeyDecoder, MakesTheKeysTheInputsSend) {
    const Keys_row &row = GetParam();
    EXPECT_EQ(Keys_of(row.script, row.utf8), row.keys + "end\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeyDecoder,
    testing::Values(
        Keys_row{"plain_keys", Bytes("a\r"), true, "byte 61\nbyte 0d\n"},
        // The reports of the newer form: the cell is 0-based, the button's
        // bits say a motion, a release or the wheel.
        Keys_row{"press", Bytes("\x1b[<0;5;13M"), true, "press 0 at 4,12 step 0\n"},
        Keys_row{"release_of_the_right_button", Bytes("\x1b[<2;80;1m"), true,
                 "release 2 at 79,0 step 0\n"},
        Keys_row{"drag_then_hover", Bytes("\x1b[<32;7;3M\x1b[<35;8;3M"), true,
                 "drag 0 at 6,2 step 0\nhover 3 at 7,2 step 0\n"},
        Keys_row{"wheel_up_then_down", Bytes("\x1b[<64;1;1M\x1b[<65;1;1M"), true,
                 "wheel 0 at 0,0 step 1\nwheel 1 at 0,0 step -1\n"},
        Keys_row{"wheel_sideways_points_at_nothing", Bytes("\x1b[<66;1;1Mx"), true,
                 "broken report\nbyte 78\n"},
        Keys_row{"buttons_past_the_wheels_point_at_nothing",
                 Bytes("\x1b[<128;5;5M\x1b[<131;5;5m\x1b[M\xa0!!"), true,
                 "broken report\nbroken report\nbroken report\n"},
        Keys_row{"a_click_with_ctrl_held_is_a_click", Bytes("\x1b[<16;5;5M"), true,
                 "press 0 at 4,4 step 0\n"},
        Keys_row{"largest_cell", Bytes("\x1b[<0;65535;65535M"), true,
                 "press 0 at 65534,65534 step 0\n"},
        Keys_row{"column_zero", Bytes("\x1b[<0;0;5M"), true, "broken report\n"},
        // The older form: three bytes, each 32 past its number.
        Keys_row{"older_press_and_release", Bytes("\x1b[M !#\x1b[M#!#"), true,
                 "press 0 at 0,2 step 0\nrelease 3 at 0,2 step 0\n"},
        Keys_row{"older_broken_by_a_control_byte", Bytes("\x1b[M !\ra"), true,
                 "broken report\nbyte 0d\nbyte 61\n"},
        // Ctrl-C inside a report breaks it off and is Ctrl-C.
        Keys_row{"interrupt_inside_an_older_report", Then(Bytes("\x1b[M"), {CTRL_C}), true,
                 "broken report\ninterrupt\n"},
        Keys_row{"interrupt_inside_a_report", Then(Bytes("\x1b[<0;5"), {CTRL_C}), true,
                 "broken report\ninterrupt\n"},
        // An Esc that begins no report is a key, and what follows it keys
        // of their own, also where the rest comes late.
        Keys_row{"esc_alone", Then({ESC}, {PAUSE}), true, "byte 1b\n"},
        Keys_row{"esc_then_a_letter", Bytes("\x1bx"), true, "byte 1b\nbyte 78\n"},
        Keys_row{"an_arrow", Bytes("\x1b[A"), true, "byte 1b\nbyte 5b\nbyte 41\n"},
        Keys_row{"esc_bracket_then_a_pause", Then(Bytes("\x1b["), Then({PAUSE}, Bytes("<"))), true,
                 "byte 1b\nbyte 5b\nbyte 3c\n"},
        Keys_row{"a_report_after_a_pause_within_it_is_dropped", Then(Bytes("\x1b[<0;5"), {PAUSE}),
                 true, "broken report\n"},
        // A broken report is read whole as nothing, to its end.
        Keys_row{"a_report_of_a_letter", Bytes("\x1b[<0;x;5Mz"), true, "broken report\nbyte 7a\n"},
        Keys_row{"a_report_missing_a_field", Bytes("\x1b[<0;5Ma"), true,
                 "broken report\nbyte 61\n"},
        Keys_row{"a_report_of_four_fields", Bytes("\x1b[<0;5;7;9Ma"), true,
                 "broken report\nbyte 61\n"},
        Keys_row{"a_report_of_a_number_too_large", Bytes("\x1b[<0;99999999;5Ma"), true,
                 "broken report\nbyte 61\n"},
        Keys_row{"a_report_of_negative_numbers", Bytes("\x1b[<-5;-5;3ma"), true,
                 "broken report\nbyte 61\n"},
        Keys_row{"a_report_too_long_drops_its_tail",
                 Bytes("\x1b[<0;5;" + std::string(40, '1') + "Ma"), true,
                 "broken report\nbroken report\nbyte 61\n"},
        Keys_row{"a_report_cut_by_time_drops_its_tail",
                 Then(Bytes("\x1b[<0;5"), Then({PAUSE}, Bytes(";13Mx"))), true,
                 "broken report\nbroken report\nbyte 78\n"},
        Keys_row{"after_a_cut_report_keys_are_keys",
                 Then(Bytes("\x1b[<0;5"), Then({PAUSE}, Bytes("x5"))), true,
                 "broken report\nbyte 78\nbyte 35\n"},
        // UTF-8: a character whole, however slowly it comes; bytes that
        // begin none or are broken off, apart.
        Keys_row{"two_bytes", Bytes("\xc3\xa9"), true, "character c3a9\n"},
        Keys_row{"four_bytes", Bytes("\xf0\x9f\x98\x80"), true, "character f09f9880\n"},
        Keys_row{"three_bytes_after_e0", Bytes("\xe0\xa0\x80"), true, "character e0a080\n"},
        Keys_row{"a_pause_inside_a_character", Then(Bytes("\xc3"), Then({PAUSE}, Bytes("\xa9"))),
                 true, "character c3a9\n"},
        Keys_row{"overlong_after_e0", Bytes("\xe0\x80"), true, "cut e0\ncut 80\n"},
        Keys_row{"broken_off_by_a_letter", Bytes("\xe2\x82z"), true, "cut e282\nbyte 7a\n"},
        Keys_row{"broken_off_by_the_end", Bytes("\xc3"), true, "cut c3\n"},
        Keys_row{"a_lead_byte_not_in_utf8", Bytes("\xc3\xa9"), false, "byte c3\nbyte a9\n"}),
    Row_name<Keys_row>);

// A key the decoder tells at once, without asking for more: where it could.
TEST(KeyDecoder, AsksForMoreOnlyWhereTheKeyIsNotYetKnown) {
    const std::vector<int> esc = {ESC};
    EXPECT_EQ(Decode_key(esc.data(), 1, true, false).kind, KEY_MORE);
    EXPECT_EQ(Decode_key(esc.data(), 1, true, false).wait_ms, REPORT_FOLLOWS_MS);
    const std::vector<int> report = Bytes("\x1b[<1");
    EXPECT_EQ(Decode_key(report.data(), 4, true, false).wait_ms, REPORT_ENDS_MS);
    const std::vector<int> lead = Bytes("\xf0\x9f");
    EXPECT_EQ(Decode_key(lead.data(), 2, true, false).wait_ms, -1);
    const std::vector<int> letter_then_more = Bytes("a\x1b");
    EXPECT_EQ(Decode_key(letter_then_more.data(), 2, true, false).used, 1);
    EXPECT_EQ(Decode_key(nullptr, 0, true, false).kind, KEY_MORE);
    // A report's numbers run to REPORT_MOST_BYTES bytes at most, and the
    // report is dropped there.
    const std::vector<int> too_long = Bytes("\x1b[<0;0;" + std::string(40, '0'));
    const Key_decoded dropped =
        Decode_key(too_long.data(), static_cast<int>(too_long.size()), true, false);
    EXPECT_EQ(dropped.kind, KEY_REPORT_BROKEN);
    EXPECT_EQ(dropped.used, 3 + REPORT_MOST_BYTES);
}

} // namespace
