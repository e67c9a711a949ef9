/*
** The command line of a program that takes no arguments but one option of
** its own, if any: --help and --version are answered, the option is noted,
** and anything else is refused.
*/
#pragma once

// What a program says of itself on its command line.
struct Program_description {
    const char *name;    // as the usage and the messages name it
    const char *summary; // what --help prints under the usage line
    // The option the program runs with, or null for none, and its line in
    // --help's list.
    const char *option;
    const char *option_help;
};

// Returns -1 when the command line holds nothing but the program's name, or
// it and the program's option (then *option_given is set): the program runs. Otherwise prints, on
// standard output, what --help (or -h) or
// --version asks for, or on standard error a usage error naming the first
// argument it refuses, and returns the exit status: 0 for --help and
// --version, 2 for a usage error, and 1 when standard output cannot be
// written (reported on standard error).
int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool *option_given);
