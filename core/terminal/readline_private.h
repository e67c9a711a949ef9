/*
** readline's own names that none of its headers declares, which the editor
** needs to mend what readline 8.2 gets wrong (lost undo lists, a search's
** context left behind, its search's unset bytes). They were read off
** readline 8.2 and are used with no other version: a build against another
** stops here, and says so.
*/
#pragma once

#include <readline/history.h>
#include <readline/readline.h>

#if RL_READLINE_VERSION != 0x0802
#error "the line editor mends readline 8.2 only: build with RECTWORLD_LINE_EDITING=OFF"
#endif

extern "C" {
// The line being typed, kept while readline walks the history, and what
// frees it and an undo list.
extern HIST_ENTRY *_rl_saved_line_for_history;
int _rl_free_saved_history_line(void);
void _rl_free_undo_list(UNDO_LIST *list);

// The context of the non-incremental search under way, and what frees it.
extern void *_rl_nscxt;
void _rl_scxt_dispose(void *context, int flags);

// The context of the incremental search under way. readline 8.2 never sets
// the bytes it keeps of a typed character in a locale of one byte a
// character, and reads them all the same; they lie at these places in it,
// just after the original keymap, which a search starts with.
extern void *_rl_iscxt;
constexpr unsigned SEARCH_ORIGINAL_KEYMAP_AT = 0x58;
constexpr unsigned SEARCH_CHARACTER_BYTES_AT = 0x70;
constexpr unsigned SEARCH_CHARACTER_BYTES_SIZE = 32;
}
