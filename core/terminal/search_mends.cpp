/*
** What readline 8.2 leaves behind a search of earlier lines, mended from
** outside: the undo lists and the context it loses when a search ends or is
** given up, and the typing of a non-incremental search that its redisplay
** would keep. The key reader calls these around each key.
*/
#include "editor.h"

// readline 8.2 loses what it keeps to undo the typing of a non-incremental
// search's text (Alt-P) when the search ends: given up by Ctrl-G, by
// Backspace with nothing left to erase, or by the end of the input (a
// hang-up with SIGHUP ignored), and run by Enter with its text erased (it
// searches for the last text then). It is freed just before such a key;
// Enter frees it anyway where readline does not lose it.
void Mend_before_search_key(int key) {
    const bool gives_up = key == CTRL('G') || key == EOF || key == '\r' || key == '\n' ||
                          ((key == CTRL('H') || key == RUBOUT) && rl_point == 0);
    if (Readline_in_a_non_incremental_search() && gives_up) {
        rl_free_undo_list();
    }
}

void Drop_search_typing() {
    if (Readline_in_a_non_incremental_search() && rl_undo_list != nullptr &&
        rl_undo_list != editor.keys.undo_before_search) {
        rl_free_undo_list();
    }
}

// readline's own redisplay, then the search's typing dropped: for the
// lines that scroll, while a non-incremental search runs. (The lines keep
// readline's own redisplay otherwise, which readline 8.2 treats as no other.)
static void Redisplay_in_a_search() {
    rl_redisplay();
    Drop_search_typing();
}

int Search_earlier_lines(rl_command_func_t *search, int count, int key) {
    if (editor.screen.hooks != nullptr || rl_redisplay_function != rl_redisplay) {
        return search(count, key);
    }
    rl_redisplay_function = Redisplay_in_a_search;
    const int found = search(count, key);
    rl_redisplay_function = rl_redisplay;
    return found;
}

// The undo list of the line typed before a non-incremental search. When the
// search finds a line, readline 8.2 frees the line it kept but not that list;
// so the list is held here from the search's first key, and freed at the
// first key after it. A search given up then leaves its line with nothing to
// undo, which is safe. The search's context, which readline 8.2 does not free
// when the search is given up, is freed at the next key read outside one.
void Free_abandoned_search() {
    HIST_ENTRY *kept = Saved_history_line();
    if (Readline_in_a_non_incremental_search()) {
        if (kept != nullptr && kept->data != nullptr && kept->data != rl_undo_list &&
            editor.keys.undo_before_search == nullptr) {
            editor.keys.undo_before_search = static_cast<UNDO_LIST *>(kept->data);
            kept->data = nullptr;
        }
        return;
    }
    if (editor.keys.undo_before_search != nullptr) {
        Free_undo_list(editor.keys.undo_before_search);
        editor.keys.undo_before_search = nullptr;
    }
    Free_search_context();
    // A search left some other way than by its end has its redisplay go.
    if (rl_redisplay_function == Redisplay_in_a_search) {
        rl_redisplay_function = rl_redisplay;
    }
}
