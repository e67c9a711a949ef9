/*
** Line editing with libedit's native interface: emacs keys, a history of
** the session, and Ctrl-D on an empty line as the end of input.
*/
#include "line_editor.h"

#include "aux.h"

#include <cerrno>
#include <cstdlib>

#ifdef RECTWORLD_HAVE_LIBEDIT

#include <histedit.h>

// How many of the session's lines Up and Down can reach.
static constexpr int HISTORY_SIZE = 500;

static char *Prompt_of(EditLine *edit) {
    void *data = nullptr;
    el_get(edit, EL_CLIENTDATA, &data);
    return const_cast<char *>(static_cast<Line_editor *>(data)->prompt);
}

// Ctrl-D: the end of input on an empty line, without the "^D" that libedit
// would echo; elsewhere it deletes the character under the cursor.
static unsigned char End_or_delete(EditLine *edit, int) {
    const LineInfo *line = el_line(edit);
    if (line->buffer == line->lastchar) {
        return CC_EOF;
    }
    if (line->cursor == line->lastchar) {
        return CC_ERROR;
    }
    el_cursor(edit, 1);
    el_deletestr(edit, 1);
    return CC_REFRESH;
}

// Keys on top of libedit's emacs map, as most terminals send them.
static const char *const BINDINGS[][2] = {
    {"^U", "vi-kill-line-prev"}, // kill back to the start, as shells do
    {"^I", "ed-insert"},         // a tab is a character, not a completion
    {"\\e[H", "ed-move-to-beg"},  {"\\e[F", "ed-move-to-end"},  {"\\eOH", "ed-move-to-beg"},
    {"\\eOF", "ed-move-to-end"},  {"\\e[1~", "ed-move-to-beg"}, {"\\e[4~", "ed-move-to-end"},
    {"\\e[7~", "ed-move-to-beg"}, {"\\e[8~", "ed-move-to-end"}, {"\\e[3~", "ed-delete-next-char"},
};

bool Open_line_editor(Line_editor *editor, std::FILE *in, std::FILE *out) {
    *editor = CLOSED_LINE_EDITOR;
    // libedit complains on its error stream about a terminal it does not
    // know; that stream is kept in memory, and a complaint means plain reading.
    editor->troubles = open_memstream(&editor->trouble_text, &editor->trouble_size);
    if (editor->troubles == nullptr) {
        return false;
    }
    editor->edit = el_init("rectworld", in, out, editor->troubles);
    editor->past = history_init();
    std::fflush(editor->troubles);
    if (editor->edit == nullptr || editor->past == nullptr || editor->trouble_size > 0) {
        Close_line_editor(editor);
        return false;
    }
    EditLine *edit = editor->edit;
    HistEvent event;
    history(editor->past, &event, H_SETSIZE, HISTORY_SIZE);
    history(editor->past, &event, H_SETUNIQUE, 1);
    el_set(edit, EL_CLIENTDATA, editor);
    el_set(edit, EL_EDITOR, "emacs");
    // libedit's handlers give the terminal back before a signal ends or
    // stops the program, and redraw the line when it goes on.
    el_set(edit, EL_SIGNAL, 1);
    el_set(edit, EL_PROMPT, Prompt_of);
    el_set(edit, EL_HIST, history, editor->past);
    el_set(edit, EL_ADDFN, "rectworld-end-or-delete", "End of input or delete", End_or_delete);
    el_set(edit, EL_BIND, "^D", "rectworld-end-or-delete", nullptr);
    for (const auto &binding : BINDINGS) {
        el_set(edit, EL_BIND, binding[0], binding[1], nullptr);
    }
    return true;
}

void Close_line_editor(Line_editor *editor) {
    if (editor->edit != nullptr) {
        el_end(editor->edit);
    }
    if (editor->past != nullptr) {
        history_end(editor->past);
    }
    if (editor->troubles != nullptr) {
        std::fclose(editor->troubles);
        std::free(editor->trouble_text);
    }
    *editor = CLOSED_LINE_EDITOR;
}

// Whether the line holds anything but white space.
static bool Worth_keeping(const char *text, int size) {
    for (int i = 0; i < size; ++i) {
        if (!Is_space(static_cast<unsigned char>(text[i]))) {
            return true;
        }
    }
    return false;
}

const char *Edit_line(Line_editor *editor, int *size) {
    const char *text;
    do {
        text = el_gets(editor->edit, size);
    } while (text == nullptr && *size < 0 && errno == EINTR);
    if (text != nullptr && *size > 0 && Worth_keeping(text, *size)) {
        HistEvent event;
        history(editor->past, &event, H_ENTER, text);
    }
    return text;
}

#else // built without line editing: the editor never opens

bool Open_line_editor(Line_editor *editor, std::FILE *, std::FILE *) {
    *editor = CLOSED_LINE_EDITOR;
    return false;
}

void Close_line_editor(Line_editor *editor) {
    *editor = CLOSED_LINE_EDITOR;
}

const char *Edit_line(Line_editor *, int *size) {
    *size = -1;
    errno = ENOTTY;
    return nullptr;
}

#endif
