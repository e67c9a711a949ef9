/*
** Fuzz target: arbitrary bytes as one command line through the checker. An
** accepted line must leave only values the command language allows.
*/
#include "aux.h"
#include "command_reader.h"
#include "fuzz_target.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

static void Require(bool holds, const char *what, const std::string &line) {
    if (!holds) {
        std::fprintf(stderr, "accepted record breaks a rule: %s (line of %zu bytes)\n", what,
                     line.size());
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // A line is a C string: it ends at the first NUL, as Get_str_input makes it.
    std::string line(reinterpret_cast<const char *>(data), size);
    line.resize(std::char_traits<char>::length(line.c_str()));
    const std::string original = line;
    Str_to_lower(line.data());

    Coordinate command{'\0', 0, 0, 0, 0, 0};
    if (Command_verify(line.data(), &command) != 0 || command.action == '\0') {
        return 0; // refused, or "exit" / "help", which leave the record alone
    }
    Require(command.x >= 1 && command.x <= WORLD_COLUMNS, "x in 1..80", original);
    Require(command.y >= 1 && command.y <= WORLD_ROWS, "y in 1..25", original);
    switch (command.action) {
    case ACTION_CREATE:
        Require(command.l >= MIN_SIDE && command.x + command.l - 1 <= WORLD_COLUMNS,
                "length within the world", original);
        Require(command.h >= MIN_SIDE && command.y + command.h - 1 <= WORLD_ROWS,
                "height within the world", original);
        Require(command.p == 0, "no distance for a creation", original);
        break;
    case ACTION_MOVE_RIGHT:
    case ACTION_MOVE_LEFT:
        Require(command.p >= 1 && command.p <= 99, "p in 1..99", original);
        Require(command.l == 0 && command.h == 0, "no sizes for a move", original);
        break;
    case ACTION_DELETE:
        break;
    default:
        Require(false, "a known action", original);
    }
    return 0;
}
