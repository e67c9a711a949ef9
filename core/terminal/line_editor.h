/*
** Line editing at a terminal: GNU readline with a history of the session's
** lines and the terminal's modes kept safe, where the build has it. There
** is one terminal, so there is one editor, open or closed, and it is the
** file's: readline calls back without a context, and so do signals.
*/
#pragma once

// Opens line editing on the terminal at standard input and output, with the
// program's key bindings under the user's own readline settings. From now
// until Close_line_editor, a signal that ends or stops the program gives
// the terminal back first, and the terminal echoes nothing while the program
// prints. Returns false, with the editor closed and nothing printed, when
// the build has no line editing, the terminal cannot be driven, or the
// editor is open already.
bool Open_line_editor();

// Returns whether the open editor's terminal shows colours, as its
// description says (eight or more); false for a closed editor. A build
// without line editing has no description, and takes a person's terminal to
// show colours, as most do.
bool Line_editor_has_colours();

// Gives the terminal back as it was at the opening and releases the
// session's lines; a closed editor is left alone.
void Close_line_editor();

// Makes `prompt`, which must last, the text shown before each line read.
void Set_line_prompt(const char *prompt);

// Makes Ctrl-L clear the screen and call `draw_again(context)`, which prints
// what comes before the prompt's last line (the world, say); the editor then
// shows the prompt and the line being typed. Without it, Ctrl-L clears the
// screen. `context` is the caller's, and must last.
void Set_line_draw_again(void (*draw_again)(void *context), void *context);

// Whether the hints the editor shows of its keys (how to leave, after Ctrl-C)
// are dim, as at a terminal with colours.
void Set_line_dim_hints(bool dim);

// Shows the prompt and reads one edited line. Returns its text, without a
// line break, and its length in *size; the text is the editor's and lasts
// until the next call. Returns null at the end of input (*size 0) or when
// reading the terminal failed (*size -1, errno says why).
const char *Edit_line(long *size);
