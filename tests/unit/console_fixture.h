/*
** Consoles for the unit tests: records that start as junk, as the stack
** may hand them out, and the lines Get_str_input reads from one.
*/
#pragma once

#include "aux.h"
#include "console.h"

#include <cstring>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// Fills `console` with junk bytes, so that a field its opening forgets to
// set shows at once instead of reading as a lucky zero.
inline void Scramble(Console *console) {
    std::memset(static_cast<void *>(console), 0xA5, sizeof *console);
}

// Every line that Get_str_input reads from `console` until it stops.
inline Lines Lines_from(Console *console) {
    Line_buffer line;
    Init_line_buffer(&line);
    Lines lines;
    while (Get_str_input(console, &line) == 1) {
        lines.emplace_back(line.text);
    }
    Free_line_buffer(&line);
    return lines;
}

// A junk-started console made to read the text `input`, which must outlive it.
struct Text_console {
    Console console;
    explicit Text_console(const std::string &input) {
        Scramble(&console);
        Console_from_text(&console, input.data(), input.size());
    }
};
