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

// The long options every program answers, after the program's own.
static const char *const ANSWERED[] = {"--help", "--version"};
static constexpr int ANSWERED_COUNT = 2;

// The name of long option `at`: the program's own come first.
static const char *Long_option(const Program_description *program, int at) {
    return at < program->option_count ? program->options[at].name
                                      : ANSWERED[at - program->option_count];
}

// Where `argument` names none of the long options, or is the start of
// several: how getopt_long reads an abbreviation.
enum : int { NO_OPTION = -1, AMBIGUOUS = -2 };

// The long option `argument` names, whole or by an abbreviation that only
// it begins with (an exact name wins over longer ones it begins); its
// place, or NO_OPTION or AMBIGUOUS.
static int Option_of(const Program_description *program, const char *argument) {
    const int count = program->option_count + ANSWERED_COUNT;
    const std::size_t length = std::strlen(argument);
    if (length < 3 || argument[0] != '-' || argument[1] != '-') {
        return NO_OPTION;
    }
    int found = NO_OPTION;
    for (int at = 0; at < count; ++at) {
        const char *name = Long_option(program, at);
        if (std::strncmp(argument, name, length) != 0) {
            continue;
        }
        if (name[length] == '\0') {
            return at;
        }
        found = found == NO_OPTION ? at : AMBIGUOUS;
    }
    return found;
}

// The usage error for the abbreviation `refused` that begins several long
// options, naming them as getopt_long does.
static int Refuse_ambiguous(const Program_description *program, const char *refused) {
    std::fprintf(stderr, "%s: ambiguous argument '%s'; possibilities:", program->name, refused);
    const std::size_t length = std::strlen(refused);
    for (int at = 0; at < program->option_count + ANSWERED_COUNT; ++at) {
        const char *name = Long_option(program, at);
        if (std::strncmp(refused, name, length) == 0) {
            std::fprintf(stderr, " '%s'", name);
        }
    }
    std::fprintf(stderr, "\nTry '%s --help' for more information.\n", program->name);
    return USAGE_ERROR;
}

int Answer_command_line(int argc, const char *const argv[], const Program_description *program,
                        bool given[MOST_OPTIONS]) {
    for (int at = 0; at < MOST_OPTIONS; ++at) {
        given[at] = false;
    }
    // As getopt_long reads them: options in their order, a long one also by
    // an abbreviation of it alone, --help and --version answered where they
    // come, an option given twice as once; "--" ends the options, and words
    // that are no options are refused once the options have been read.
    const char *word = nullptr;
    int status = -1;
    bool options_end = false;
    for (int at = 1; at < argc && status < 0; ++at) {
        const char *argument = argv[at];
        const int option = options_end ? NO_OPTION : Option_of(program, argument);
        if (options_end || argument[0] != '-' || argument[1] == '\0') {
            if (word == nullptr) {
                word = argument;
            }
        } else if (std::strcmp(argument, "--") == 0) {
            options_end = true;
        } else if (option == AMBIGUOUS) {
            status = Refuse_ambiguous(program, argument);
        } else if (std::strcmp(argument, "-h") == 0 ||
                   (option >= 0 && std::strcmp(Long_option(program, option), "--help") == 0)) {
            Print_help(program);
            status = 0;
        } else if (option >= 0 && std::strcmp(Long_option(program, option), "--version") == 0) {
            std::printf("%s " RECTWORLD_VERSION "\n%s", program->name, LICENCE);
            status = 0;
        } else if (option >= 0) {
            given[option] = true;
        } else {
            status = Refuse(program, argument);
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
