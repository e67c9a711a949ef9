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

// The usage line and --help's text.
static void Print_help(const Program_description *program) {
    std::printf("Usage: %s ", program->name);
    for (int at = 0; at < program->option_count; ++at) {
        std::printf("[%s] ", program->options[at].name);
    }
    std::printf("[--help | --version]\n%s\n", program->summary);
    for (int at = 0; at < program->option_count; ++at) {
        std::fputs(program->options[at].help, stdout);
    }
    std::fputs(OPTIONS, stdout);
}

// The place of the program's own option `argument`, or -1.
static int Option_of(const Program_description *program, const char *argument) {
    for (int at = 0; at < program->option_count; ++at) {
        if (std::strcmp(argument, program->options[at].name) == 0) {
            return at;
        }
    }
    return -1;
}

int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool given[MOST_OPTIONS]) {
    for (int at = 0; at < MOST_OPTIONS; ++at) {
        given[at] = false;
    }
    // As GNU programs read theirs: options in their order, --help and
    // --version answered where they come, an option given twice as once;
    // words that are no options are refused once the options have been read.
    const char *word = nullptr;
    int status = -1;
    for (int at = 1; at < argc && status < 0; ++at) {
        const char *argument = argv[at];
        const int option = Option_of(program, argument);
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            Print_help(program);
            status = 0;
        } else if (std::strcmp(argument, "--version") == 0) {
            std::printf("%s " RECTWORLD_VERSION "\n%s", program->name, LICENCE);
            status = 0;
        } else if (option >= 0) {
            given[option] = true;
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
