/*
** readline 8.2's private names, declared and used here alone.
*/
#include "readline_private.h"

#include <cstring>

extern "C" {
// The line being typed, kept while readline walks the history, and what
// frees it and an undo list.
extern HIST_ENTRY *_rl_saved_line_for_history;
int _rl_free_saved_history_line(void);
void _rl_free_undo_list(UNDO_LIST *list);

// The context of the non-incremental search under way, and what frees it.
extern void *_rl_nscxt;
void _rl_scxt_dispose(void *context, int flags);

// The context of the incremental search under way.
extern void *_rl_iscxt;
}

// readline 8.2 never sets the bytes it keeps of a typed character in a
// locale of one byte a character, and reads them all the same; they lie at
// these places in the incremental search's context, just after the
// original keymap, which a search starts with.
static constexpr unsigned SEARCH_ORIGINAL_KEYMAP_AT = 0x58;
static constexpr unsigned SEARCH_CHARACTER_BYTES_AT = 0x70;
static constexpr unsigned SEARCH_CHARACTER_BYTES_SIZE = 32;

HIST_ENTRY *Saved_history_line() {
    return _rl_saved_line_for_history;
}

void Free_saved_history_line() {
    _rl_free_saved_history_line();
}

void Free_undo_list(UNDO_LIST *list) {
    _rl_free_undo_list(list);
}

void Free_search_context() {
    if (_rl_nscxt != nullptr) {
        _rl_scxt_dispose(_rl_nscxt, 0);
        _rl_nscxt = nullptr;
    }
}

bool In_incremental_search() {
    return RL_ISSTATE(RL_STATE_ISEARCH) != 0 && _rl_iscxt != nullptr;
}

void Clear_search_character_bytes() {
    auto *context = static_cast<unsigned char *>(_rl_iscxt);
    Keymap original;
    std::memcpy(&original, context + SEARCH_ORIGINAL_KEYMAP_AT, sizeof original);
    if (original == rl_get_keymap()) {
        std::memset(context + SEARCH_CHARACTER_BYTES_AT, 0, SEARCH_CHARACTER_BYTES_SIZE);
    }
}
