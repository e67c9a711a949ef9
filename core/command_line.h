/*
** The command line of a program that takes no arguments but a few options
** of its own, if any: --help and --version are answered, each option is
** noted, however often it is given, long ones also by an unambiguous
** abbreviation, and anything else is refused.
*/
#pragma once

// An option the program runs with, and its line in --help's list.
struct Program_option {
    const char *name;
    const char *help;
};

// The most options of a program's own.
inline constexpr int MOST_OPTIONS = 4;

// What a program says of itself on its command line.
struct Program_description {
    const char *name;    // as the usage and the messages name it
    const char *summary; // what --help prints under the usage line
    Program_option options[MOST_OPTIONS];
    int option_count;
};

// Reads the command line as getopt_long reads one: options in their order,
// a long one also by an abbreviation that begins it alone, each of the
// program's own (then given[its place] is set) as often as it comes, and
// "--" ending the options. Prints, on standard output, what the first
// --help (or -h) or --version asks for, and returns 0; for an unknown or
// ambiguous option, or a word that is no option, prints a usage error naming
// it on standard error and returns 2; 1 when standard output cannot be
// written (reported on standard error). Returns -1 when the program is to run.
int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool given[MOST_OPTIONS]);
