/*
** The game on one screen, where a person sits at a terminal that can hold
** it: the world in place with its floor at the bottom, a status line, the
** turns' messages under the world, and the line being typed on the last
** row. What a turn prints goes to the screen instead of scrolling by.
*/
#pragma once

#include "console.h"
#include "grid.h"
#include "layout.h"
#include "log.h"
#include "preview.h"
#include "rectworld.h"

#include <cstddef>

#include "terminal/line_editor.h"

// The whole state of the screen: what it draws (the scene), the window's
// cells, the terminal's strings and where the terminal stands, what the
// turn being played says, and the looks written over readline's line.
struct Screen {
    Screen_scene scene;
    Grid grid;
    // The terminal's strings, padding taken out.
    struct {
        char enter[64];
        char leave[64];
        char clear[32];
        char save[16];
        char restore[16];
        // Mouse reporting on and off, where the screen has the pointer.
        char mouse_on[40];
        char mouse_off[40];
    } strings;
    bool entered;       // the alternate screen is in use
    bool painted;       // the window has been painted since it was entered
    bool row_above_due; // a cancelled line scrolled onto the row above the line
    bool paint_due;     // the pointer changed the scene, painted with the line it wrote
    // What the turn being played says (its records, which the screen
    // receives), what the turn shown last said, and the line that began the
    // turn.
    Said_receiver hearing;
    Said_kept said;
    Said_kept shown_said;
    Screen_line command;
    bool command_due;
    // The looks written over readline's line (after the short prompt), and
    // the text they were written for: readline rewrites plainly what it
    // changes, and all of it when it draws the line anew. Whether the row
    // was last drawn by readline's own changes in a state they can garble,
    // and whether the line is being drawn anew.
    struct {
        char text[TRIAL_LINE_SIZE];
        Look looks[TRIAL_LINE_SIZE];
        std::size_t size;
        bool untrusted;
        bool redrawing;
    } typed;
    // How the console and the editor tell the screen what happens, and how
    // the editor asks it what the pointer does.
    Event_receiver receiver;
    Pointer_answerer pointer_answerer;
};

// Opens the screen on `console`, which edits lines at a person's terminal,
// for the world at *list, with colours or not, and with the pointer where
// `mouse` asks for it and the terminal's description offers a mouse: what
// the program says then goes to the screen, which enters the terminal's alternate
// screen at the first wait (and turns mouse reporting on with it).
// Returns false, with nothing changed, where the terminal cannot address
// the cursor, set a scroll region or switch screens, the window is smaller
// than SCREEN_FEWEST_COLUMNS by SCREEN_FEWEST_ROWS, or memory is short.
// `screen`, `console` and *list must last until Close_screen.
bool Open_screen(Screen *screen, Console *console, Rect *const *list, bool colours, bool mouse);

// Leaves the alternate screen, giving the terminal back, and prints the last
// world and the last turn's messages as lines, where the shell keeps them.
// What the program says is printed again. A closed screen is left alone.
void Close_screen(Screen *screen);
