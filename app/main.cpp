/*
** rectworld: reads commands from standard input, plays each one on the
** rectangle world, and prints the world after every accepted command.
*/
#include "command_reader.h"
#include "draw_rectangle.h"
#include "save_rectangle_coordinates.h"

#include <cstdio>
#include <iostream>
#include <new>

int main() {
    // Unsynchronised, std::cin reads in large blocks and can tell when input
    // is waiting; standard output gets a large buffer that the reader flushes
    // only when it is about to wait, so pictures leave in few large writes.
    std::ios_base::sync_with_stdio(false);
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

    Rect *list = nullptr;
    Coordinate *command = new (std::nothrow) Coordinate{};
    if (command == nullptr) {
        std::fputs("Error, insuficient memory (coordinate)", stdout);
        std::fflush(stdout);
        return 1;
    }
    Matrix matrix;
    while (Read_commands(std::cin.rdbuf(), command) == 1) {
        list = Apply_command(list, command, &matrix);
    }
    delete command;
    Free_all_rect(list);
    std::fflush(stdout);
    return 0;
}
