/*
** Line editing at a terminal: libedit's editline with a history of the
** session's lines, where the build has it; elsewhere it is never open.
*/
#pragma once

#include <cstddef>
#include <cstdio>

struct editline;
struct history;

// libedit's state for one terminal. Closed (edit null) when lines are read plainly.
struct Line_editor {
    editline *edit;
    history *past;       // the session's non-empty lines, kept in memory only
    std::FILE *troubles; // libedit's error stream, held in memory
    char *trouble_text;  // what it wrote there, owned by the stream
    std::size_t trouble_size;
    const char *prompt; // the prompt for the next line it reads
};

// An editor that is not open; lines are read plainly.
inline constexpr Line_editor CLOSED_LINE_EDITOR = {nullptr, nullptr, nullptr, nullptr, 0, ""};

// Opens line editing on the terminal at `in` and `out`. Returns false, with
// the editor closed and nothing printed, when the build has no line editing,
// when the terminal's TERM is one libedit cannot drive, or on a lack of memory.
bool Open_line_editor(Line_editor *editor, std::FILE *in, std::FILE *out);

// Releases all that libedit holds for `editor`; a closed editor is left alone.
void Close_line_editor(Line_editor *editor);

// Asks for a line with editor->prompt. Returns its text, ending in its line
// break, and its length in *size; the text is libedit's and lasts until the
// next call. Returns null at the end of input (*size 0) or on a read error
// (*size -1, errno says why).
const char *Edit_line(Line_editor *editor, int *size);
