/*
** The walk through the session's history, which the program does itself
** (Up, Down, Alt-<, Alt->, Ctrl-O), and the words of earlier lines that
** Alt-. and Alt-Ctrl-Y put in.
*/
#include "editor.h"

#include "allocation.h"
#include "white_space.h"

#include <cstring>

// ---- Walking the history ----
// readline 8.2 loses track of the undo lists it keeps in the lines of its
// history once a line brought back from it is edited: double frees and
// leaks. So the program walks the history itself. readline's own place in
// the history stays past the newest line, where it keeps no undo list, and
// a line brought back is put in as new text with nothing to undo. When one
// of readline's own commands moves that place (a search, say), the program
// takes the walk over before the next key.

static const char *Text_of(int back) {
    if (back < editor.walk.room && editor.walk.edited[back] != nullptr) {
        return editor.walk.edited[back];
    }
    // A line that settings read again have dropped from the history is empty.
    const HIST_ENTRY *line = back > 0 && back <= history_length
                                 ? history_get(history_base + history_length - back)
                                 : nullptr;
    return line != nullptr ? line->line : "";
}

// Makes room for the edits of the line `back` lines back; false when the
// memory cannot be had.
static bool Room_for(int back) {
    if (back < editor.walk.room) {
        return true;
    }
    const int room = back < 64 ? 64 : 2 * back;
    auto *grown = static_cast<char **>(Reallocate(
        editor.walk.edited, static_cast<std::size_t>(room) * sizeof *editor.walk.edited));
    if (grown == nullptr) {
        return false;
    }
    for (int i = editor.walk.room; i < room; ++i) {
        grown[i] = nullptr;
    }
    editor.walk.edited = grown;
    editor.walk.room = room;
    return true;
}

// Keeps `text` as what the line `back` lines back now holds; false when
// the memory cannot be had.
static bool Keep(int back, const char *text) {
    if (std::strcmp(text, Text_of(back)) == 0) {
        return true;
    }
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(Allocate(size));
    if (copy == nullptr || !Room_for(back)) {
        Release(copy);
        return false;
    }
    std::memcpy(copy, text, size);
    Release(editor.walk.edited[back]);
    editor.walk.edited[back] = copy;
    return true;
}

// Forgets the edits of the lines from `first` back on.
void Forget_edits_from(int first) {
    for (int back = first; back < editor.walk.room; ++back) {
        Release(editor.walk.edited[back]);
        editor.walk.edited[back] = nullptr;
    }
}

void Forget_edits() {
    Forget_edits_from(0);
    editor.walk.back = 0;
}

// Shows the line `back` lines back, clamped to the history, keeping the
// edits of the line it leaves. Does nothing when the memory cannot be had.
static void Show_line(int back) {
    back = back < 0 ? 0 : back > history_length ? history_length : back;
    if (back == editor.walk.back || !Keep(editor.walk.back, rl_line_buffer)) {
        return;
    }
    rl_replace_line(Text_of(back), 1);
    // Where readline's own history commands leave the cursor.
    const bool vi_command = rl_get_keymap() == vi_movement_keymap;
    rl_point = vi_command ? 0 : rl_end;
    rl_mark = 0;
    editor.walk.back = back;
}

int Previous_line(int count, int) {
    Show_line(editor.walk.back + count);
    return 0;
}

int Next_line(int count, int) {
    Show_line(editor.walk.back - count);
    return 0;
}

int Oldest_line(int, int) {
    Show_line(history_length);
    return 0;
}

int Typed_line(int, int) {
    Show_line(0);
    return 0;
}

// Alt-. and Alt-_ (yank-last-arg), Alt-Ctrl-Y (yank-nth-arg): a word of an
// earlier line put in at the cursor. readline 8.2's own read past the end of
// a history line while splitting it into words, so the program splits them
// itself, at blanks, as its commands are split. Alt-. again right after
// takes the word from the line before instead.
// The word `index` of `line` (0 the first; below 0 counted from the end),
// as its start in *start and its size; a size of -1 where there is none.
static int Word_of(const char *line, int index, const char **start) {
    const char *words[128];
    int sizes[128];
    int count = 0;
    for (const char *c = line; *c != '\0' && count < 128;) {
        while (Is_space(static_cast<unsigned char>(*c))) {
            ++c;
        }
        if (*c == '\0') {
            break;
        }
        words[count] = c;
        while (*c != '\0' && !Is_space(static_cast<unsigned char>(*c))) {
            ++c;
        }
        sizes[count] = static_cast<int>(c - words[count]);
        ++count;
    }
    const int at = index < 0 ? count + index : index;
    if (at < 0 || at >= count) {
        return -1;
    }
    *start = words[at];
    return sizes[at];
}

// Puts word `index` of the line `back` lines back in at the cursor, in place
// of the word the last yank put in when `again`.
static int Yank_word(int back, int index, bool again) {
    const HIST_ENTRY *line = back >= 1 && back <= history_length
                                 ? history_get(history_base + history_length - back)
                                 : nullptr;
    const char *word = nullptr;
    const int size = line != nullptr ? Word_of(line->line, index, &word) : -1;
    if (size < 0) {
        rl_ding();
        return 1;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%.*s", size, word);
    rl_begin_undo_group();
    if (again && editor.yank.start <= editor.yank.end && editor.yank.end <= rl_end) {
        rl_delete_text(editor.yank.start, editor.yank.end);
        rl_point = editor.yank.start;
    }
    editor.yank.start = rl_point;
    rl_insert_text(text);
    editor.yank.end = rl_point;
    rl_end_undo_group();
    editor.yank.back = back;
    return 0;
}

int Yank_last_word(int count, int) {
    const bool again = rl_last_func == Yank_last_word;
    return Yank_word(again ? editor.yank.back + 1 : 1, rl_explicit_arg != 0 ? count : -1, again);
}

int Yank_nth_word(int count, int) {
    return Yank_word(1, rl_explicit_arg != 0 ? count : 1, false);
}

// Ctrl-O: runs the line, and the next line starts as the one after it.
int Run_and_show_next(int, int key) {
    editor.walk.next =
        editor.walk.back > 0 ? history_base + history_length - editor.walk.back + 1 : 0;
    return rl_newline(1, key);
}

// readline's startup hook: every line starts as a new line with the
// history as it was, or after Ctrl-O as the line after the one run.
int Start_walk() {
    Forget_edits();
    const long next = editor.walk.next;
    editor.walk.next = 0;
    if (next != 0) {
        Show_line(static_cast<int>(history_base + history_length - next));
    }
    return 0;
}

// Before every key outside a search: where a command of readline's own has
// moved its place in the history, the walk goes on from the line it shows,
// its place goes back past the newest line, and no line of the history
// keeps an undo list (the line shown keeps the one it is edited with).
void Take_over_the_walk() {
    if (Readline_in_a_search()) {
        return;
    }
    HIST_ENTRY *kept = Saved_history_line();
    const int place = where_history();
    if (place < history_length) {
        HIST_ENTRY **lines = history_list();
        for (int i = 0; i < history_length; ++i) {
            auto *list = static_cast<UNDO_LIST *>(lines[i]->data);
            if (list != nullptr && list != rl_undo_list) {
                Free_undo_list(list);
            }
            lines[i]->data = nullptr;
        }
        // The line the command left is kept as it was when it began.
        if (kept != nullptr) {
            Keep(editor.walk.back, kept->line);
        }
        editor.walk.back = history_length - place;
        history_set_pos(history_length);
    }
    if (kept != nullptr) {
        if (kept->data == rl_undo_list) {
            kept->data = nullptr;
        }
        Free_saved_history_line();
    }
}
