/*
** The keys: the program's key table and settings, Tab's completion, Ctrl-C's
** cancel, Ctrl-L, the keyboard macros, and the program's commands bound wherever
** readline's are.
*/
#include "editor.h"
#include "looks.h"

#include <cstdio>
#include <cstring>

// ---- Ctrl-C, read as a command's first key ----

// A line typed is shown cancelled and a fresh prompt follows, the world as
// it was; at an empty prompt the first Ctrl-C says how to leave, and the one
// right after it ends the program.
static int Cancel_line(int, int key) {
    // A drag under way ends with the line it was writing.
    Tell(editor.screen.hooks, EVENT_CANCELLED);
    const bool elsewhere = editor.ctrl_c.elsewhere;
    editor.ctrl_c.elsewhere = false;
    if (rl_end > 0 || elsewhere) {
        rl_point = rl_end;
        rl_insert_text("^C");
        rl_redisplay();
        editor.ctrl_c.cancelled = true;
        const int done = rl_newline(1, key);
        const Event_receiver *screen = editor.screen.hooks;
        if (screen != nullptr) {
            Tell(screen, EVENT_SCROLLED);
        }
        return done;
    }
    if (editor.ctrl_c.hinted) {
        End_by_interrupt();
        return 0;
    }
    editor.ctrl_c.hinted = true;
    Show_under_the_line("(to leave: exit, Ctrl-D, or Ctrl-C again)", true);
    return 0;
}

// ---- Keys ----

// Whether a key sequence that ends with `final` is one that a key sends
// (cursor and function keys, as xterm, rxvt and the Linux console send
// them), rather than one that came in with a paste, such as a colour.
static bool Sent_by_a_key(int final) {
    return final != 0 && std::strchr("ABCDEFGHPQRSZu~^$@", final) != nullptr;
}

// The rest of a key sequence that nothing is bound to, after its ESC [ or
// ESC O: a key's inserts nothing, anything else goes into the line as it
// came, so that the line is refused as it would be through a pipe.
static int Skip_key_sequence(int, int) {
    char sequence[64];
    std::size_t size = 0;
    sequence[size++] = '\033';
    sequence[size++] =
        static_cast<char>(rl_executing_keyseq != nullptr && rl_key_sequence_length > 1
                              ? rl_executing_keyseq[rl_key_sequence_length - 1]
                              : '[');
    int final = 0;
    for (;;) {
        const int key = Read_more_key();
        if (key <= 0) {
            return 0;
        }
        if (key < 0x20 || key > 0x7e) {
            // The sequence was cut short by another key, which is played
            // next; what came of the sequence is dropped.
            rl_execute_next(key);
            return 0;
        }
        if (size + 1 < sizeof sequence) {
            sequence[size++] = static_cast<char>(key);
        }
        // The Linux console's F1 to F5: ESC [ [ and a letter.
        if (key == '[' && size == 3 && sequence[1] == '[') {
            continue;
        }
        if (key >= 0x40 || key == '$') {
            final = key;
            break;
        }
    }
    if (sequence[1] == 'O' || Sent_by_a_key(final)) {
        return 0;
    }
    sequence[size] = '\0';
    rl_insert_text(sequence);
    return 0;
}

// PgUp and PgDn: the screen's view of the world moves by a page, where
// there is a screen.
static int Page(int pages) {
    const Event_receiver *screen = editor.screen.hooks;
    if (screen != nullptr) {
        Tell(screen, EVENT_PAGE, nullptr, 0, pages);
    }
    return 0;
}

static int Page_up(int, int) {
    return Page(1);
}

static int Page_down(int, int) {
    return Page(-1);
}

// Shift+arrows: the cell that the line's x,y names moves by `count` cells,
// where there is a screen.
static int Nudge_cell(int step_x, int step) {
    Point_at(Pointer{POINTER_NUDGE, 0, 0, 0, step_x, step});
    return 0;
}

static int Nudge_up(int count, int) {
    return Nudge_cell(0, count);
}

static int Nudge_down(int count, int) {
    return Nudge_cell(0, -count);
}

static int Nudge_right(int count, int) {
    return Nudge_cell(count, 0);
}

static int Nudge_left(int count, int) {
    return Nudge_cell(-count, 0);
}

// Key sequences bound before the user's settings, which may bind them
// anew. Home, End and Delete as terminals other than the one TERM names send
// them: xterm's application mode, the Linux console, tmux and screen, rxvt.
// The keys that send them are keys in vi's keymaps too; the Alt keys are
// emacs's alone, for in vi's an Esc typed quickly before a key is that key.
static const struct {
    const char *sequence;
    const char *command; // a readline command, or null for the function
    rl_command_func_t *function;
    bool emacs_only;
} KEYS[] = {
    {"\\e[H", "beginning-of-line", nullptr, false},
    {"\\eOH", "beginning-of-line", nullptr, false},
    {"\\e[1~", "beginning-of-line", nullptr, false},
    {"\\e[7~", "beginning-of-line", nullptr, false},
    {"\\e[F", "end-of-line", nullptr, false},
    {"\\eOF", "end-of-line", nullptr, false},
    {"\\e[4~", "end-of-line", nullptr, false},
    {"\\e[8~", "end-of-line", nullptr, false},
    {"\\e[3~", "delete-char", nullptr, false},
    {"\\e[5~", nullptr, Page_up, false},
    {"\\e[6~", nullptr, Page_down, false},
    // Shift+arrows, as xterm and its kin send them, and as rxvt does.
    {"\\e[1;2A", nullptr, Nudge_up, false},
    {"\\e[1;2B", nullptr, Nudge_down, false},
    {"\\e[1;2C", nullptr, Nudge_right, false},
    {"\\e[1;2D", nullptr, Nudge_left, false},
    {"\\e[a", nullptr, Nudge_up, false},
    {"\\e[b", nullptr, Nudge_down, false},
    {"\\e[c", nullptr, Nudge_right, false},
    {"\\e[d", nullptr, Nudge_left, false},
    // Any other key sequence that nothing is bound to inserts nothing.
    {"\\e[", nullptr, Skip_key_sequence, false},
    {"\\eO", nullptr, Skip_key_sequence, false},
    // Insert would switch to overwriting, Alt-Enter to vi's keys, and
    // Alt-Tab would insert a tab that looks like a space.
    {"\\e[2~", nullptr, Do_nothing, false},
    {"\\e\\C-m", nullptr, Do_nothing, true},
    {"\\e\\C-j", nullptr, Do_nothing, true},
    {"\\e\\C-i", nullptr, Do_nothing, true},
};

// The program's settings, made before the user's own, which may change them.
static const char *const SETTINGS[][2] = {
    {"editing-mode", "emacs"},
    // Bytes above 127 are characters, whatever the locale.
    {"input-meta", "on"},
    {"output-meta", "on"},
    {"convert-meta", "off"},
    // readline rings its bell on standard error, where the program writes
    // nothing of its own.
    {"bell-style", "none"},
};

// Settings made after the user's, which no one may change: each would put
// the terminal in a mode that a signal could leave behind. Pasted text is
// typed line by line, each line a command, so the markers of a paste that
// a terminal sends anyway are read as nothing.
static const char *const ENFORCED_SETTINGS[][2] = {
    {"enable-bracketed-paste", "off"},
    {"enable-meta-key", "off"},
    {"enable-keypad", "off"},
};

static const char *const PASTE_MARKERS[] = {"\\e[200~", "\\e[201~"};

// ---- Completion ----
// The program completes its own words and shows what each command takes.
// None of readline's completing commands stays bound: they leak what they
// list in some windows, and could only complete file names anyway.

// Lists the command words that begin with the `size` bytes of `prefix`.
static void List_words(const Line_words &words, const char *prefix, int size) {
    char list[128] = "";
    for (int at = 0; at < words.count; ++at) {
        if (strncasecmp(words.words[at], prefix, static_cast<std::size_t>(size)) == 0 &&
            std::strlen(list) + std::strlen(words.words[at]) + 3 < sizeof list) {
            std::strcat(list, *list != '\0' ? "  " : "");
            std::strcat(list, words.words[at]);
        }
    }
    Show_under_the_line(list, false);
}

static int Complete_word(int, int);

// Tab. On the command word, at its end: completes it, with the space after
// it once one word matches, and a second Tab lists the words that match.
// Past the word: shows the command's form. Never types a tab.
static int Complete_word(int, int) {
    const Line_words *known = editor.session.words;
    if (known == nullptr) {
        return 0;
    }
    const Line_words &words = *known;
    int start = 0;
    int end = 0;
    words.first_word(rl_line_buffer, rl_end, &start, &end);
    const char *prefix = rl_line_buffer + start;
    const int size = end - start;
    if (rl_point > end) {
        for (int at = 0; at < words.count; ++at) {
            if (size == static_cast<int>(std::strlen(words.words[at])) &&
                strncasecmp(words.words[at], prefix, static_cast<std::size_t>(size)) == 0) {
                char usage[64];
                std::snprintf(usage, sizeof usage, "%s%s", words.words[at], words.forms[at]);
                Show_under_the_line(usage, false);
            }
        }
        return 0;
    }
    if (rl_point != end) {
        return 0;
    }
    // What every match shares, a word if it is the only one.
    const char *shared = nullptr;
    int shared_size = 0;
    int matches = 0;
    for (int at = 0; at < words.count; ++at) {
        const char *word = words.words[at];
        if (strncasecmp(word, prefix, static_cast<std::size_t>(size)) != 0) {
            continue;
        }
        if (matches++ == 0) {
            shared = word;
            shared_size = static_cast<int>(std::strlen(word));
        }
        while (shared_size > 0 &&
               strncasecmp(shared, word, static_cast<std::size_t>(shared_size)) != 0) {
            --shared_size;
        }
    }
    if (matches == 0) {
        return 0;
    }
    if (matches > 1 && shared_size == size) {
        if (rl_last_func == Complete_word) {
            List_words(words, prefix, size);
        }
        return 0;
    }
    char completed[16];
    std::snprintf(completed, sizeof completed, "%.*s%s", shared_size, shared,
                  matches == 1 && (end == rl_end || rl_line_buffer[end] != ' ') ? " " : "");
    rl_begin_undo_group();
    rl_delete_text(start, end);
    rl_point = start;
    rl_insert_text(completed);
    rl_end_undo_group();
    if (matches == 1 && end < rl_end && rl_line_buffer[rl_point] == ' ') {
        ++rl_point;
    }
    return 0;
}

// Ctrl-D where readline would list completions: at the end of a line.
static int Delete_or_list(int count, int key) {
    if (rl_end != 0 && rl_point == rl_end) {
        return Complete_word(count, key);
    }
    return rl_delete(count, key);
}

// Ctrl-L: clears the screen and shows the world again, then the prompt and
// the line being typed.
static int Clear_and_draw_again(int count, int key) {
    const Event_receiver *screen = editor.screen.hooks;
    if (screen != nullptr) {
        Tell(screen, EVENT_AGAIN);
        rl_on_new_line();
        rl_forced_update_display();
        return 0;
    }
    if (editor.session.draw_again == nullptr) {
        return rl_clear_screen(count, key);
    }
    const char *clear = rl_get_termcap("cl");
    if (clear != nullptr) {
        std::fputs(clear, rl_outstream);
    }
    editor.session.draw_again(editor.session.draw_context);
    rl_on_new_line();
    rl_forced_update_display();
    return 0;
}

// Ctrl-X e: the last keyboard macro, played `count` times; Ctrl-X ) with a
// count plays it count - 1 times more. readline 8.2 pushes each play as a
// level of macros, and past 16 levels it prints a complaint on standard
// error and loses what it pushed; a count below 1 it takes for some four
// billion plays. So a count is taken from 1 to 16, and there is no play
// from inside a macro being played.
static constexpr int MOST_MACRO_PLAYS = 16;

static int Plays(int count) {
    return count < 1 ? 1 : count > MOST_MACRO_PLAYS ? MOST_MACRO_PLAYS : count;
}

static int Call_last_macro(int count, int key) {
    if (Readline_plays_a_macro()) {
        rl_ding();
        return 0;
    }
    return rl_call_last_kbd_macro(Plays(count), key);
}

static int End_macro(int count, int key) {
    const int more = count <= 1 ? 0 : Plays(count - 1);
    return rl_end_kbd_macro(more + 1, key);
}

// Alt-P and Alt-N: readline's searches of earlier lines, leaving nothing
// behind when given up.
static int Search_back(int count, int key) {
    return Search_earlier_lines(rl_noninc_reverse_search, count, key);
}

static int Search_forward(int count, int key) {
    return Search_earlier_lines(rl_noninc_forward_search, count, key);
}

// readline's commands that the program does its own way, wherever the
// settings bind them.
static const struct {
    rl_command_func_t *theirs;
    rl_command_func_t *ours;
} OWN_COMMANDS[] = {
    {rl_get_previous_history, Previous_line},
    {rl_get_next_history, Next_line},
    {rl_beginning_of_history, Oldest_line},
    {rl_end_of_history, Typed_line},
    {rl_operate_and_get_next, Run_and_show_next},
    {rl_yank_last_arg, Yank_last_word},
    {rl_call_last_kbd_macro, Call_last_macro},
    {rl_end_kbd_macro, End_macro},
    {rl_yank_nth_arg, Yank_nth_word},
    {rl_complete, Complete_word},
    {rl_possible_completions, Complete_word},
    {rl_insert_completions, Complete_word},
    {rl_menu_complete, Complete_word},
    {rl_old_menu_complete, Complete_word},
    {rl_backward_menu_complete, Complete_word},
    {rl_vi_complete, Complete_word},
    {rl_delete_or_show_completions, Delete_or_list},
    {rl_clear_screen, Clear_and_draw_again},
#if RL_READLINE_VERSION >= 0x0801
    // Alt-Ctrl-L, which clears the scrollback too: the game is painted whole.
    {rl_clear_display, Clear_and_draw_again},
#endif
    // No command switches to vi's keys (see Read_user_settings).
    {rl_vi_editing_mode, Do_nothing},
    // readline would read the settings as it reads them at its start.
    {rl_re_read_init_file, Read_settings_again},
    {rl_noninc_reverse_search, Search_back},
    {rl_noninc_forward_search, Search_forward},
};

// Binds the program's commands in `map`, and the maps below it, in place of
// readline's.
static void Use_own_commands(Keymap map, int depth) {
    for (int key = 0; key < KEYMAP_SIZE; ++key) {
        KEYMAP_ENTRY &entry = map[key];
        if (entry.type == ISKMAP && depth < INCLUDE_DEPTH) {
            Use_own_commands(Keymap_below(map, key), depth + 1);
        } else if (entry.type == ISFUNC) {
            for (const auto &command : OWN_COMMANDS) {
                if (entry.function == command.theirs) {
                    entry.function = command.ours;
                }
            }
        }
    }
}

// The program's settings and keys, which the user's settings may change.
void Bind_before_user_settings() {
    for (const auto &setting : SETTINGS) {
        rl_variable_bind(setting[0], setting[1]);
    }
    for (const char *name : TOP_KEYMAPS) {
        const Keymap map = rl_get_keymap_by_name(name);
        for (const auto &key : KEYS) {
            if (!key.emacs_only || map == emacs_standard_keymap) {
                rl_bind_keyseq_in_map(
                    key.sequence,
                    key.command != nullptr ? rl_named_function(key.command) : key.function, map);
            }
        }
    }
}

// What no setting may change: the enforced settings, the paste markers read
// as nothing, the program's own commands wherever readline's are bound, and
// Ctrl-C.
void Bind_after_user_settings() {
    for (const auto &setting : ENFORCED_SETTINGS) {
        rl_variable_bind(setting[0], setting[1]);
    }
    // The line keeps to its row on a screen.
    if (editor.screen.hooks != nullptr) {
        rl_variable_bind("horizontal-scroll-mode", "on");
    }
    for (const char *name : TOP_KEYMAPS) {
        for (const char *marker : PASTE_MARKERS) {
            rl_bind_keyseq_in_map(marker, Do_nothing, rl_get_keymap_by_name(name));
        }
        Use_own_commands(rl_get_keymap_by_name(name), 0);
        rl_bind_key_in_map(CTRL('C'), Cancel_line, rl_get_keymap_by_name(name));
    }
}

// The user's settings, on top of the program's and under the enforced ones.
void Read_user_settings() {
    Read_user_files();
    Bind_after_user_settings();
    // readline 8.2's vi keys still lose memory and can stop answering in
    // ways the program cannot mend from outside (the key fuzzer finds them
    // within seconds): the settings' vi is refused, once, aloud.
    if (rl_editing_mode == VI_MODE) {
        rl_variable_bind("editing-mode", "emacs");
        Tell_once(&editor.session.told_of_vi,
                  "(vi's keys are not offered: readline's vi mode can lose memory or hang)");
    }
}

// Ctrl-X Ctrl-R. The settings may size the history anew: the lines they
// drop take their edits with them, and a line shown that is gone becomes
// the line typed.
int Read_settings_again(int, int) {
    Read_user_settings();
    Forget_edits_from(history_length + 1);
    if (editor.walk.back > history_length) {
        Forget_edits_from(0);
        editor.walk.back = 0;
    }
    return 0;
}
