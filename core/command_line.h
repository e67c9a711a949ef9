/*
** The command line of a program that takes no arguments: --help and
** --version are answered, and anything else is refused.
*/
#pragma once

// What a program says of itself on its command line.
struct Program_description {
    const char *name;    // as the usage and the messages name it
    const char *summary; // what --help prints under the usage line
};

// Returns -1 when the command line holds nothing but the program's name: the
// program runs. Otherwise prints, on standard output, what --help (or -h) or
// --version asks for, or on standard error a usage error naming the first
// argument it refuses, and returns the exit status: 0 for --help and
// --version, 2 for a usage error, and 1 when standard output cannot be
// written (reported on standard error).
int Answer_command_line(int argc, const char *const argv[], const Program_description *program);
