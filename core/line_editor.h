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
    const char *prompt;   // shown before each line it reads
    char *line;           // the last line read, readline's, freed at the next read
    int error;            // errno of the read that failed, else 0
    bool dim_hints;       // what the editor says of its keys is shown dim
    void (*draw_again)(); // prints what comes before the prompt, for Ctrl-L
};

// An editor that is not open; lines are read plainly.
inline constexpr Line_editor CLOSED_LINE_EDITOR = {false, "", nullptr, 0, false, nullptr};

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

// Makes Ctrl-L clear the screen and call `draw_again`, which prints what
// comes before the prompt's last line (the world, say); the editor then shows
// the prompt and the line being typed. Without it, Ctrl-L clears the screen.
void Set_line_draw_again(Line_editor *editor, void (*draw_again)());

// Whether the hints the editor shows of its keys (how to leave, after Ctrl-C)
// are dim, as at a terminal with colours.
void Set_line_dim_hints(Line_editor *editor, bool dim);

// Shows the prompt and reads one edited line. Returns its text, without a
// line break, and its length in *size; the text is the editor's and lasts
// until the next call. Returns null at the end of input (*size 0) or when
// reading the terminal failed (*size -1, errno says why).
const char *Edit_line(Line_editor *editor, long *size);
