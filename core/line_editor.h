/*
** Line editing at a terminal: GNU readline with a history of the session's
** lines and the terminal's modes kept safe, where the build has it.
*/
#pragma once

// One editing session on the terminal at standard input and output. There
// is one terminal, so at most one editor is open at a time. Its fields are
// the editor's own: use the functions below.
struct Line_editor {
    bool open;
    const char *prompt; // shown before each line it reads
    char *line;         // the last line read, readline's, freed at the next read
    int error;          // errno of the read that failed, else 0
};

// An editor that is not open; lines are read plainly.
inline constexpr Line_editor CLOSED_LINE_EDITOR = {false, "", nullptr, 0};

// Opens line editing on the terminal at standard input and output, with the
// program's key bindings under the user's own readline settings. From now
// until Close_line_editor, a signal that ends or stops the program gives
// the terminal back first, and the terminal echoes nothing while the program
// prints. Returns false, with the editor closed and nothing printed, when the
// build has no line editing or the terminal cannot be driven.
bool Open_line_editor(Line_editor *editor);

// Returns whether the open editor's terminal shows colours, as its
// description says (eight or more); false for a closed editor.
bool Line_editor_has_colours(const Line_editor *editor);

// Gives the terminal back as it was at the opening and releases the
// session's lines; a closed editor is left alone.
void Close_line_editor(Line_editor *editor);

// Whether `editor` is open.
bool Line_editor_is_open(const Line_editor *editor);

// Makes `prompt`, which must last, the text shown before each line read.
void Set_line_prompt(Line_editor *editor, const char *prompt);

// Shows the prompt and reads one edited line. Returns its text, without a
// line break, and its length in *size; the text is the editor's and lasts
// until the next call. Returns null at the end of input (*size 0) or when
// reading the terminal failed (*size -1, errno says why).
const char *Edit_line(Line_editor *editor, long *size);
