/*
** What the editor does with readline's own names that none of its headers
** declares, to mend what readline 8.2 gets wrong (lost undo lists, a
** search's context left behind, its search's unset bytes). The names are
** used in readline_private.cpp alone. They were read off readline 8.2 and
** are used with no other version: a build against another stops here, and
** says so.
*/
#pragma once

#include <readline/history.h>
#include <readline/readline.h>

#if RL_READLINE_VERSION != 0x0802
#error "the line editor mends readline 8.2 only: build with RECTWORLD_LINE_EDITING=OFF"
#endif

// The line being typed, kept while readline walks the history, or null.
HIST_ENTRY *Saved_history_line();

// Frees the line kept while readline walks the history.
void Free_saved_history_line();

// Frees an undo list that readline has let go of.
void Free_undo_list(UNDO_LIST *list);

// Frees the context of a non-incremental search that was given up, if any.
void Free_search_context();

// Whether an incremental search is under way, with its context.
bool In_incremental_search();

// Gives the character bytes of the incremental search's context a value,
// where the context is the one readline 8.2 lays out (its original keymap
// the one in use).
void Clear_search_character_bytes();
