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

int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool *option_given) {
    *option_given = false;
    if (argc <= 1) {
        return -1;
    }
    if (program->option != nullptr && argc == 2 && std::strcmp(argv[1], program->option) == 0) {
        *option_given = true;
        return -1;
    }
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    int status = 0;
    if (help && argc == 2) {
        const bool own = program->option != nullptr;
        std::printf("Usage: %s %s%s%s[--help | --version]\n%s\n%s%s", program->name, own ? "[" : "",
                    own ? program->option : "", own ? "] " : "", program->summary,
                    own ? program->option_help : "", OPTIONS);
    } else if (version && argc == 2) {
        std::printf("%s " RECTWORLD_VERSION "\n%s", program->name, LICENCE);
    } else {
        // A diagnostic of how the program was called is none of its output:
        // on standard error, where `program --bogus > file` still shows it.
        const bool option_first =
            program->option != nullptr && std::strcmp(argv[1], program->option) == 0;
        const char *refused = help || version || option_first ? argv[2] : argv[1];
        std::fprintf(stderr, "%s: unknown argument '%s'\nTry '%s --help' for more information.\n",
                     program->name, refused, program->name);
        status = USAGE_ERROR;
    }
    return Finish_output(program->name) != 0 ? 1 : status;
}
