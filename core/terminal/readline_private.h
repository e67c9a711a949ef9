/*
** readline behind one door: every look at readline's state and every change
** to it that none of its functions makes, and every name of readline's own
** that none of its headers declares, is here, as named predicates and mends.
** The names are used in readline_private.cpp alone, and weakly: a readline
** that lacks one still builds, links and plays, without that mend. The mends
** that reach inside readline (its private names) were made for 8.2's faults
** and are taken where the readline the program runs with is 8.2; with any
** other version they are skipped, and what they mend may show there.
*/
#pragma once

#include <readline/history.h>
#include <readline/readline.h>

// Whether the mends that reach inside readline are taken: the readline the
// program runs with is 8.2, the version they were made for.
bool Readline_mended();

// ---- readline's state ----

// Whether readline reads a search's text: Ctrl-R's or Ctrl-S's (incremental),
// or Alt-P's or Alt-N's (non-incremental).
bool Readline_in_a_search();

// Whether readline reads a non-incremental search's text (Alt-P, Alt-N).
bool Readline_in_a_non_incremental_search();

// Whether readline has its line and is about to return it.
bool Readline_line_done();

// Whether readline looks the key it reads up in the keymap in use: the first
// key of a command, or a key typed ahead that the command inserting a key
// inserts too. Anywhere else (a search, an argument, the rest of a key
// sequence, a key a command waits for) a command reads it.
bool Readline_reads_a_command_key();

// Whether the line waits for its next command with nothing under way: not in
// a search, an argument, a prefix key's sequence, a key a command reads, nor
// while a macro is recorded.
bool Readline_waits_for_a_command();

// Whether readline plays a keyboard macro now.
bool Readline_plays_a_macro();

// Returns a key that one of the program's commands reads, marked as readline
// marks the keys its own commands read.
int Readline_read_more_key();

// ---- Mends of readline 8.2's faults ----

// The line being typed, kept while readline walks the history; null where
// there is none, or the mends are not taken.
HIST_ENTRY *Saved_history_line();

// Frees the line kept while readline walks the history, where the mends are
// taken.
void Free_saved_history_line();

// Frees an undo list that readline has let go of (through readline's own
// public function, so on any version).
void Free_undo_list(UNDO_LIST *list);

// Frees the context of a non-incremental search that was given up, if any,
// where the mends are taken.
void Free_search_context();
