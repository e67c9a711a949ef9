/*
** readline's private names and state, declared and used here alone.
*/
#include "readline_private.h"

#include <cstdlib>

extern "C" {
// The line being typed, kept while readline walks the history, and what
// frees it; declared weak, so that a readline without them links, and the
// mends that use them are skipped.
extern HIST_ENTRY *_rl_saved_line_for_history __attribute__((weak));
int _rl_free_saved_history_line(void) __attribute__((weak));

// The context of the non-incremental search under way, and what frees it.
extern void *_rl_nscxt __attribute__((weak));
void _rl_scxt_dispose(void *context, int flags) __attribute__((weak));

// readline takes its memory through this function of its own. The program's
// comes zeroed: readline 8.2 never sets the bytes its incremental search
// keeps of a typed character in a locale of one byte a character, and reads
// them all the same; zeroed, they read alike in every run and version. It is
// readline's memory, freed by readline with free(), so it is the C heap's
// and not the program's allocation funnel's. As readline's own does, it
// ends the program where no memory is left, since readline cannot go on
// without it.
void *xmalloc(std::size_t bytes);
}

void *xmalloc(std::size_t bytes) {
    void *block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block == nullptr) {
        std::abort();
    }
    return block;
}

// The version of readline the mends reach inside, and a build that plays as
// though another were linked.
static constexpr int MENDED_VERSION = 0x0802;

bool Readline_mended() {
#ifdef RECTWORLD_READLINE_AS_ANOTHER_VERSION
    return false;
#else
    return rl_readline_version == MENDED_VERSION;
#endif
}

// ---- readline's state ----

static bool In_state(unsigned long states) {
    return (rl_readline_state & states) != 0;
}

bool Readline_in_a_search() {
    return In_state(RL_STATE_ISEARCH | RL_STATE_NSEARCH);
}

bool Readline_in_a_non_incremental_search() {
    return In_state(RL_STATE_NSEARCH);
}

bool Readline_line_done() {
    return In_state(RL_STATE_DONE);
}

bool Readline_reads_a_command_key() {
    return In_state(RL_STATE_READCMD) ||
           (In_state(RL_STATE_DISPATCHING) && !In_state(RL_STATE_MOREINPUT));
}

bool Readline_waits_for_a_command() {
    return In_state(RL_STATE_READCMD) &&
           !In_state(RL_STATE_ISEARCH | RL_STATE_NSEARCH | RL_STATE_NUMERICARG |
                     RL_STATE_MOREINPUT | RL_STATE_MACRODEF | RL_STATE_VIMOTION |
                     RL_STATE_MULTIKEY | RL_STATE_DONE);
}

bool Readline_plays_a_macro() {
    return In_state(RL_STATE_MACROINPUT);
}

int Readline_read_more_key() {
    constexpr auto MORE_INPUT = static_cast<unsigned long>(RL_STATE_MOREINPUT);
    rl_readline_state |= MORE_INPUT;
    const int key = rl_read_key();
    rl_readline_state &= ~MORE_INPUT;
    return key;
}

// ---- Mends ----

HIST_ENTRY *Saved_history_line() {
    if (!Readline_mended() || &_rl_saved_line_for_history == nullptr) {
        return nullptr;
    }
    return _rl_saved_line_for_history;
}

void Free_saved_history_line() {
    if (Readline_mended() && _rl_free_saved_history_line != nullptr) {
        _rl_free_saved_history_line();
    }
}

void Free_undo_list(UNDO_LIST *list) {
    // readline frees the list in use; the one in use is given back after.
    UNDO_LIST *in_use = rl_undo_list;
    rl_undo_list = list;
    rl_free_undo_list();
    rl_undo_list = in_use;
}

void Free_search_context() {
    if (!Readline_mended() || &_rl_nscxt == nullptr || _rl_scxt_dispose == nullptr) {
        return;
    }
    if (_rl_nscxt != nullptr) {
        _rl_scxt_dispose(_rl_nscxt, 0);
        _rl_nscxt = nullptr;
    }
}
