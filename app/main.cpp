/*
** rectworld: reads commands from standard input, plays each one on the
** rectangle world, and prints the world after every accepted command.
*/
#include "aux.h"
#include "command_line.h"
#include "command_reader.h"
#include "commands.h"
#include "console.h"
#include "draw_rectangle.h"
#include "line_reading.h"
#include "messages.h"
#include "save_rectangle_coordinates.h"
#include "screen/screen.h"
#include "terminal/line_editor.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static const Program_description RECTWORLD = {
    "rectworld",
    "A console world of up to 10 labelled rectangles, each falling until it\n"
    "rests on the floor or on another one. Commands are read from standard\n"
    "input, one a line (type help at the prompt for the list); the world is\n"
    "printed after each accepted command. At a terminal the whole game is on\n"
    "one screen, redrawn in place, and the mouse can write the line by\n"
    "pointing at the world. The manual: man 6 rectworld.\n",
    {{"--lines", "  --lines     at a terminal too, print each world as lines that scroll\n"},
     {"--no-mouse", "  --no-mouse  leave the mouse to the terminal; while the game has it,\n"
                    "              Shift-drag selects text in most terminals\n"}},
    2,
};

// The options' places among the program's.
enum : std::uint8_t { OPTION_LINES, OPTION_NO_MOUSE };

namespace {

// The world the run plays, which Ctrl-L draws again from inside the editor.
struct World {
    Rect *list;
    Matrix matrix;
    bool colours;
};

} // namespace

// Tab finds the line's first word as the reader reads it.
static void Place_first_word(const char *text, int size, int *start, int *end) {
    const Line_reading &reading = Reading_of(text, size > 0 ? static_cast<std::size_t>(size) : 0);
    *start = static_cast<int>(reading.word.start);
    *end = static_cast<int>(reading.word.end);
}

// The command words and their forms, for Tab, in the table's order.
static Line_words Words_for_tab() {
    static const char *words[COMMAND_COUNT];
    static const char *forms[COMMAND_COUNT];
    for (int at = 0; at < COMMAND_COUNT; ++at) {
        words[at] = COMMANDS[at].word;
        forms[at] = COMMANDS[at].form;
    }
    return Line_words{words, forms, COMMAND_COUNT, Place_first_word};
}

// Ctrl-L's drawing of `context`, the World.
static void Draw_world_again(void *context) {
    World *world = static_cast<World *>(context);
    Set_picture_style(Style_for_window(Output_window_columns(), world->colours));
    Initialize_matrix(&world->matrix);
    Update_matrix(&world->matrix, world->list);
    Draw_matrix(&world->matrix);
}

int main(int argc, char *argv[]) {
    bool options[MOST_OPTIONS];
    const int answered = Answer_command_line(argc, argv, &RECTWORLD, options);
    if (answered >= 0) {
        return answered;
    }
    // Everything the run writes goes through the output module's block, the
    // line editor's drawing too; stdio keeps a buffer of the program's own
    // for the command line's answers and for the editor where its stream into
    // the block cannot be made, flushed before every wait.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

    Coordinate *command = New_command_record();
    if (command == nullptr) {
        Finish_output("rectworld");
        return 1;
    }
    World world{};
    Console console;
    // The screen's record is large (the messages it keeps), and lasts the run.
    static Screen screen;
    bool on_screen = false;
    Open_console(&console, 0);
    // Where a person sits, lines are edited and the picture is coloured and
    // fits the window; everywhere else the program prints the same bytes.
    const bool person = Console_for_a_person(&console);
    if (person) {
        // The editor needs the user's character set to edit typed UTF-8
        // whole; nothing else the program does depends on the locale.
        std::setlocale(LC_CTYPE, "");
        const bool editing = Console_edit_lines(&console);
        if (!editing) {
            std::setlocale(LC_CTYPE, "C");
        }
        // Colours where the terminal's description has them, unless the
        // user asks for none.
        const char *no_colour = std::getenv("NO_COLOR");
        world.colours = Line_editor_has_colours() && (no_colour == nullptr || *no_colour == '\0');
        if (editing) {
            Console_on_draw_again(&console, Draw_world_again, &world);
            Set_line_dim_hints(world.colours);
            static const Line_words words = Words_for_tab();
            Set_line_words(&words);
        }
        // Refusals and warnings stand out; the help fits the window.
        Set_message_style(world.colours, true);
        // The whole game on one screen, where the terminal and the window
        // can hold it.
        on_screen =
            editing && !options[OPTION_LINES] &&
            Open_screen(&screen, &console, &world.list, world.colours, !options[OPTION_NO_MOUSE]);
    }
    while (Read_commands(&console, command) == 1) {
        if (person && !on_screen) {
            // The window may have changed since the last picture.
            Set_picture_style(Style_for_window(Output_window_columns(), world.colours));
        }
        if (on_screen) {
            // The screen draws the world itself, in place, before the next line.
            bool changed = false;
            world.list = Play_command(world.list, command, &changed);
        } else {
            world.list = Apply_command(world.list, command, &world.matrix);
        }
    }
    Free_command_record(command);
    Close_screen(&screen);
    Free_all_rect(world.list);
    return Close_console(&console, "rectworld");
}
