/*
** The command line: the two options every program of a Debian system answers,
** and a usage error for anything else, read before any input is.
*/
#include "command_line.h"

#include "console.h"

#include <cstdio>
#include <cstring>

#ifndef RECTWORLD_VERSION
#error "the build gives the project's version"
#endif

// A usage error's status, as GNU programs and the shell's builtins have it.
static constexpr int USAGE_ERROR = 2;

#ifdef RECTWORLD_HAVE_READLINE
static const char LICENCE[] = "Licence: MIT; this build links GNU readline, so it is\n"
                              "distributed under the GPL, version 3 or later.\n";
#else
static const char LICENCE[] = "Licence: MIT.\n";
#endif

static const char OPTIONS[] = "  -h, --help  show this text and exit\n"
                              "  --version   show the version and exit\n";

// The usage error for `refused`, on standard error.
static int Refuse(const Program_description *program, const char *refused) {
    // A diagnostic of how the program was called is none of its output:
    // on standard error, where `program --bogus > file` still shows it.
    std::fprintf(stderr, "%s: unknown argument '%s'\nTry '%s --help' for more information.\n",
                 program->name, refused, program->name);
    return USAGE_ERROR;
}

int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool *option_given) {
    *option_given = false;
    // As GNU programs read theirs: options in their order, --help and
    // --version answered where they come, an option given twice as once;
    // words that are no options are refused once the options have been read.
    const char *word = nullptr;
    int status = -1;
    for (int at = 1; at < argc && status < 0; ++at) {
        const char *argument = argv[at];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            const bool own = program->option != nullptr;
            std::printf("Usage: %s %s%s%s[--help | --version]\n%s\n%s%s", program->name,
                        own ? "[" : "", own ? program->option : "", own ? "] " : "",
                        program->summary, own ? program->option_help : "", OPTIONS);
            status = 0;
        } else if (std::strcmp(argument, "--version") == 0) {
            std::printf("%s " RECTWORLD_VERSION "\n%s", program->name, LICENCE);
            status = 0;
        } else if (program->option != nullptr && std::strcmp(argument, program->option) == 0) {
            *option_given = true;
        } else if (argument[0] == '-' && argument[1] != '\0') {
            status = Refuse(program, argument);
        } else if (word == nullptr) {
            word = argument;
        }
    }
    if (status < 0 && word != nullptr) {
        status = Refuse(program, word);
    }
    if (status < 0) {
        return -1;
    }
    return Finish_output(program->name) != 0 ? 1 : status;
}
