/*
** rectworld driven through pipes by a client that writes a command and
** waits for the next prompt, measured for memory on very long lines, and
** run on broken streams: read errors, failed writes, a reader that goes away.
*/
#include "expected_texts.h"
#include "launcher.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

Launch_options Plain_run(const char *program = RECTWORLD_PROGRAM) {
    Launch_options options;
    options.program = program;
    return options;
}

// rectworld reading the file `input` (from Text_file), its output on a pipe.
Child Start_on_file(int input) {
    Launch_options options = Plain_run();
    options.input = Stream::GIVEN;
    options.input_fd = input;
    return Launch(options);
}

// ---- The command line ----

struct Command_line {
    const char *name;
    const char *program;
    std::vector<std::string> arguments;
    int status;
    std::string printed; // the whole output, or its start where it ends with "..."
    std::string errors = "";
};

void PrintTo(const Command_line &row, std::ostream *out) {
    *out << row.name;
}

class CommandLine : public testing::TestWithParam<Command_line> {};

// Either program answers --help and --version, refuses anything else, and
// in no case reads its input: a command waits there that would be played.
TEST_P(CommandLine, IsAnsweredBeforeAnyInputIsRead) {
    const Command_line &row = GetParam();
    Launch_options options = Plain_run(row.program);
    options.arguments = row.arguments;
    Child child = Launch(options);
    Send(child, "create 1,1+3,3\n");
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, row.status);
    EXPECT_EQ(ending.errors, row.errors);
    if (row.printed.ends_with("...")) {
        const std::string start = row.printed.substr(0, row.printed.size() - 3);
        EXPECT_EQ(child.output.substr(0, start.size()), start);
    } else {
        EXPECT_EQ(child.output, row.printed);
    }
    EXPECT_EQ(child.output.find("Your command"), std::string::npos);
}

// The version and the licence, byte for byte: a build that links GNU
// readline is under the GPL.
const std::string VERSION_LINE =
    " " RECTWORLD_VERSION "\n" +
    std::string(RECTWORLD_EDITING ? "Licence: MIT; this build links GNU readline, so it is\n"
                                    "distributed under the GPL, version 3 or later.\n"
                                  : "Licence: MIT.\n");
const std::string HELP_LINE = " [--help | --version]\n...";

INSTANTIATE_TEST_SUITE_P(
    EitherProgram, CommandLine,
    testing::Values(
        Command_line{"help",
                     RECTWORLD_PROGRAM,
                     {"--help"},
                     0,
                     "Usage: rectworld [--lines] [--no-mouse] [--help | --version]\n..."},
        Command_line{"version", RECTWORLD_PROGRAM, {"--version"}, 0, "rectworld" + VERSION_LINE},
        Command_line{"short_help",
                     RECTWORLD_PROGRAM,
                     {"-h"},
                     0,
                     "Usage: rectworld [--lines] [--no-mouse] [--help | --version]\n..."},
        // Options combine as GNU programs' do: --help and --version are
        // answered where they come, --lines twice is --lines.
        Command_line{"lines_then_help",
                     RECTWORLD_PROGRAM,
                     {"--lines", "--help"},
                     0,
                     "Usage: rectworld [--lines] [--no-mouse] [--help | --version]\n..."},
        Command_line{"help_then_an_unknown_option",
                     RECTWORLD_PROGRAM,
                     {"--help", "--bogus"},
                     0,
                     "Usage: rectworld [--lines] [--no-mouse] [--help | --version]\n..."},
        Command_line{"an_unknown_option_then_help",
                     RECTWORLD_PROGRAM,
                     {"--bogus", "--help"},
                     2,
                     "",
                     "rectworld: unknown argument '--bogus'\n"
                     "Try 'rectworld --help' for more information.\n"},
        Command_line{"lines_and_a_word",
                     RECTWORLD_PROGRAM,
                     {"--lines", "now"},
                     2,
                     "",
                     "rectworld: unknown argument 'now'\n"
                     "Try 'rectworld --help' for more information.\n"},
        // A usage error is told on standard error alone.
        Command_line{"an_unknown_option",
                     RECTWORLD_PROGRAM,
                     {"--bogus"},
                     2,
                     "",
                     "rectworld: unknown argument '--bogus'\n"
                     "Try 'rectworld --help' for more information.\n"},
        Command_line{"a_word",
                     RECTWORLD_PROGRAM,
                     {"create"},
                     2,
                     "",
                     "rectworld: unknown argument 'create'\n"
                     "Try 'rectworld --help' for more information.\n"},
        // Long options abbreviated as getopt_long takes them, and "--",
        // after which every word is one the program does not take.
        Command_line{"help_abbreviated",
                     RECTWORLD_PROGRAM,
                     {"--he"},
                     0,
                     "Usage: rectworld [--lines] [--no-mouse] [--help | --version]\n..."},
        Command_line{"lines_then_version_abbreviated",
                     RECTWORLD_PROGRAM,
                     {"--li", "--vers"},
                     0,
                     "rectworld" + VERSION_LINE},
        Command_line{"longer_than_the_option",
                     RECTWORLD_PROGRAM,
                     {"--linesx"},
                     2,
                     "",
                     "rectworld: unknown argument '--linesx'\n"
                     "Try 'rectworld --help' for more information.\n"},
        Command_line{"help_after_the_end_of_options",
                     RECTWORLD_PROGRAM,
                     {"--", "--help"},
                     2,
                     "",
                     "rectworld: unknown argument '--help'\n"
                     "Try 'rectworld --help' for more information.\n"},
        Command_line{"a_dash_alone",
                     RECTWORLD_PROGRAM,
                     {"-"},
                     2,
                     "",
                     "rectworld: unknown argument '-'\n"
                     "Try 'rectworld --help' for more information.\n"},
        Command_line{"selftest_words_after_dashes",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--", "x", "--v"},
                     2,
                     "",
                     "rectworld_selftest: unknown argument 'x'\n"
                     "Try 'rectworld_selftest --help' for more information.\n"},
        Command_line{"selftest_abbreviation_then_dashes",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--v", "--"},
                     0,
                     "rectworld_selftest" + VERSION_LINE},
        Command_line{"selftest_lines_is_not_its_own",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--l"},
                     2,
                     "",
                     "rectworld_selftest: unknown argument '--l'\n"
                     "Try 'rectworld_selftest --help' for more information.\n"},
        Command_line{"version_then_a_word",
                     RECTWORLD_PROGRAM,
                     {"--version", "now"},
                     0,
                     "rectworld" + VERSION_LINE},
        // The usage, whole, and no scenario run after it.
        Command_line{"selftest_help",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--help"},
                     0,
                     "Usage: rectworld_selftest [--help | --version]\n"
                     "Runs four fixed scenarios against rectworld's core and prints what the\n"
                     "core prints, then a verdict for each. It reads no input. The manual:\n"
                     "man 6 rectworld_selftest.\n"
                     "\n"
                     "  -h, --help  show this text and exit\n"
                     "  --version   show the version and exit\n"},
        Command_line{"selftest_short_help",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"-h"},
                     0,
                     "Usage: rectworld_selftest" + HELP_LINE},
        Command_line{"selftest_version",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--version"},
                     0,
                     "rectworld_selftest" + VERSION_LINE},
        Command_line{"selftest_unknown_option",
                     RECTWORLD_SELFTEST_PROGRAM,
                     {"--verbose"},
                     2,
                     "",
                     "rectworld_selftest: unknown argument '--verbose'\n"
                     "Try 'rectworld_selftest --help' for more information.\n"}),
    Row_name<Command_line>);

// ---- Pipes ----

TEST(PipeClient, SeesEveryPromptBeforeTheProgramWaits) {
    Child child = Launch(Plain_run());
    ASSERT_TRUE(Read_until(child, PROMPT, PATIENCE)) << "no first prompt";
    // Each line's whole answer ends with the next prompt, and has no other:
    // blank lines before a command bring none of their own, and half a
    // line is not a command until its line break comes.
    struct Step {
        const char *sent;
        std::string answer; // its start; the answer ends with the prompt
    };
    const Step dialogue[] = {
        {"create 1,1+3,3\n", "\n"},  {"help\n", "\nList of commands:\n" + HELP_TEXT},
        {"bogus\n", INVALID_INPUT},  {"\n\n  \nhelp\n", "\nList of commands:\n" + HELP_TEXT},
        {"moveright 1,1+2\n", "\n"}, {"crea", ""},
        {"te 5,5+3,3\n", "\n"},
    };
    for (const Step &step : dialogue) {
        Send(child, step.sent);
        if (*step.answer.c_str() == '\0') {
            continue; // no answer yet: the next step's answer shows there was none
        }
        child.output.clear();
        ASSERT_TRUE(Read_until(child, PROMPT, PATIENCE)) << "no prompt after " << step.sent;
        EXPECT_EQ(child.output.find(PROMPT), child.output.size() - PROMPT.size())
            << "more than one answer to " << step.sent;
        EXPECT_EQ(child.output.substr(0, step.answer.size()), step.answer) << step.sent;
    }
    EXPECT_NE(child.output.find("X X X"), std::string::npos) << "no picture";
    child.output.clear();
    Send(child, "exit\n");
    EXPECT_EQ(Finish(child).status, 0);
    EXPECT_EQ(child.output, "");
}

// --lines changes nothing off a terminal: the same bytes, as through a
// pipe; given twice, it is given once; abbreviated, it is itself; "--" ends
// the options and leaves the run as it is.
TEST(PipeClient, GetsTheSameBytesWithLines) {
    const std::string session = "create 1,1+3,3\nbogus\ncreate 2,9+4,4\nmoveleft 2,4+1\nexit\n";
    const std::vector<std::vector<std::string>> arguments = {
        {}, {"--lines"}, {"--lines", "--lines"}, {"--l"}, {"--line", "--no-m"}, {"--"}};
    std::vector<std::string> outputs;
    for (const std::vector<std::string> &given : arguments) {
        Launch_options options = Plain_run(RECTWORLD_COUNTING_PROGRAM);
        options.arguments = given;
        Child child = Launch(options);
        Send(child, session);
        const Ending ending = Finish(child);
        EXPECT_EQ(ending.status, 0) << given.size();
        EXPECT_EQ(ending.errors, "") << given.size();
        outputs.push_back(child.output);
    }
    EXPECT_NE(outputs[0].find("X X X"), std::string::npos);
    for (std::size_t at = 1; at < outputs.size(); ++at) {
        EXPECT_EQ(outputs[at], outputs[0]) << at;
    }
}

// Wherever the input ends (nothing at all, a line without its line break,
// a CR, inside a word, after "help", in a long blank stretch), the run ends
// as an exit ends it, on a prompt, with nothing on standard error.
TEST(PipeClient, InputEndingAnywhereEndsTheRunQuietly) {
    std::vector<std::string> inputs = {"create 1,1+3,3", "help\n", "create 1,1+3,3\r", "\r\n"};
    const std::string script = "create 1,1+3,3\r\nhelp\n\n  \nmoveright 1,1+2\ndelete 3,1\nexit\n";
    for (std::size_t cut = 0; cut <= script.size(); ++cut) {
        inputs.push_back(script.substr(0, cut));
    }
    for (const std::string &input : inputs) {
        Child child = Launch(Plain_run());
        Send(child, input);
        const Ending ending = Finish(child);
        EXPECT_EQ(ending.status, 0) << testing::PrintToString(input);
        EXPECT_EQ(ending.errors, "") << testing::PrintToString(input);
        EXPECT_TRUE(child.output.ends_with(PROMPT)) << testing::PrintToString(input);
    }
}

// Helps in a row are answered by a loop: a reader that called itself for each
// would run out of stack long before the last of them.
TEST(PipeClient, ThreeHundredThousandHelpsInARowEndNormally) {
    const int input = Text_file("help\n", 300000);
    Child child = Start_on_file(input);
    EXPECT_EQ(Finish(child).status, 0);
    close(input);
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        expected += PROMPT + "\nList of commands:\n" + HELP_TEXT;
    }
    EXPECT_TRUE(child.output == expected + PROMPT) << "the answers differ";
}

// Runs rectworld on `input` and returns its peak resident memory in KiB.
long Peak_memory_kib(const std::string &input) {
    Child child = Launch(Plain_run());
    Send(child, input);
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    return ending.peak_kib;
}

TEST(LongLines, AreHandledWithMemoryProportionalToThem) {
#ifdef RECTWORLD_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
    const std::size_t mib = 1 << 20;
    const long baseline = Peak_memory_kib("create 1,1+3,3\nexit\n");
    // A command word and an argument word of 8 MiB each, both read whole.
    const long word = Peak_memory_kib(std::string(8 * mib, 'c') + "\nexit\n");
    const long argument =
        Peak_memory_kib("create 1,1+3," + std::string(8 * mib, '0') + "3\nexit\n");
    // Each is held once or twice (the line and the argument copy), with room
    // for the buffer's doubling, and nothing else grows with it.
    EXPECT_LT(word - baseline, 3 * 8 * 1024);
    EXPECT_LT(argument - baseline, 4 * 8 * 1024);
    EXPECT_GT(argument - baseline, 8 * 1024 / 2); // the measure does see the line
}

// ---- How the output goes out ----

// The writes a run of `input` makes into a file (in `folder`) or a pipe,
// counted by strace.
std::size_t Writes_into(bool file, const std::string &input, const std::string &folder) {
    const std::string trace = folder + "/trace";
    Launch_options options = Plain_run(RECTWORLD_STRACE);
    options.arguments = {"-e", "trace=write,writev", "-o", trace, RECTWORLD_COUNTING_PROGRAM};
    if (file) {
        const std::string output = folder + "/output";
        options.output = Stream::GIVEN;
        options.output_fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(options.output_fd, 0);
    }
    const Ran ran = Run_to_end(options, input);
    if (options.output_fd >= 0) {
        close(options.output_fd);
    }
    EXPECT_EQ(ran.status, 0) << ran.errors;
    const std::string traced = Read_file(trace);
    return Occurrences(traced, "\nwrite(1,") + Occurrences(traced, "\nwritev(1,");
}

// The output leaves in large writes: into a file up to 1 MiB each, into a
// pipe up to 64 KiB, and never a write a command; 5,000 commands print some
// 17 MB.
TEST(Output, GoesOutInFewLargeWrites) {
    if (*RECTWORLD_STRACE == '\0') {
        GTEST_SKIP() << "no strace for this build";
    }
    const char *const commands[] = {
        "create 1,1+3,3", "create 10,5+4,3", "moveright 1,1+3", "moveleft 4,1+2",   "delete 2,2",
        "help",           "creat x",         "delete 10,1",     "create 30,1+12,3", "delete 31,1"};
    std::string input;
    for (int at = 0; at < 5000; ++at) {
        input += std::string(commands[at % 10]) + "\n";
    }
    char folder[] = "/tmp/rectworld-writes-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::size_t into_file = Writes_into(true, input, folder);
    const std::size_t into_pipe = Writes_into(false, input, folder);
    for (const char *name : {"/trace", "/output"}) {
        unlink((std::string(folder) + name).c_str());
    }
    rmdir(folder);
    EXPECT_GT(into_file, 0u) << "strace counted nothing";
    EXPECT_LE(into_file, 100u);
    // 17 MB in pieces of 64 KiB, and a few more.
    EXPECT_LE(into_pipe, 300u);
}

// ---- Faults of the standard streams ----

TEST(StreamFaults, EachIsToldOnStandardErrorWithStatusOne) {
    struct Case {
        const char *what;
        const char *input;  // a path, "" for a few commands, null for closed
        const char *output; // a path, null for closed
        std::string errors;
    };
    const Case cases[] = {
        {"input is a directory", "/", "/dev/null",
         "rectworld: error reading standard input: Is a directory\n"},
        {"input closed", nullptr, "/dev/null",
         "rectworld: error reading standard input: Bad file descriptor\n"},
        {"output full", "", "/dev/full", "rectworld: write error: No space left on device\n"},
        {"output closed", "", nullptr, "rectworld: write error: Bad file descriptor\n"},
    };
    for (const Case &c : cases) {
        Launch_options options = Plain_run();
        options.input = c.input == nullptr ? Stream::CLOSED : Stream::GIVEN;
        options.output = c.output == nullptr ? Stream::CLOSED : Stream::GIVEN;
        options.input_fd = c.input == nullptr ? -1
                           : *c.input == '\0' ? Text_file("create 1,1+3,3\n", 3)
                                              : open(c.input, O_RDONLY | O_CLOEXEC);
        options.output_fd = c.output == nullptr ? -1 : open(c.output, O_WRONLY | O_CLOEXEC);
        Child child = Launch(options);
        const Ending ending = Finish(child);
        EXPECT_EQ(ending.status, 1) << c.what;
        EXPECT_EQ(ending.errors, c.errors) << c.what;
        for (const int fd : {options.input_fd, options.output_fd}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
}

// What an option's answer is written into, and the fault its write meets.
enum class Sink { FULL, SEALED, CLOSED };

struct Answer_fault {
    const char *name;
    const char *program;
    const char *option;
    Sink sink;
    std::string errors;
};

void PrintTo(const Answer_fault &row, std::ostream *out) {
    *out << row.name;
}

class OptionsIntoABrokenOutput : public testing::TestWithParam<Answer_fault> {};

// An answer that cannot be written is no answer: the fault is told, as it
// is, with status 1.
TEST_P(OptionsIntoABrokenOutput, TellTheFaultWithStatusOne) {
    const Answer_fault &row = GetParam();
    Launch_options options = Plain_run(row.program);
    options.arguments = {row.option};
    int fd = -1;
    switch (row.sink) {
    case Sink::FULL:
        fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    case Sink::SEALED:
        // A file that refuses every write with EPERM.
        fd = memfd_create("sealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        ASSERT_EQ(fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE), 0);
        break;
    case Sink::CLOSED:
        break;
    }
    options.output = row.sink == Sink::CLOSED ? Stream::CLOSED : Stream::GIVEN;
    options.output_fd = fd;
    Child child = Launch(options);
    const Ending ending = Finish(child);
    if (fd >= 0) {
        close(fd);
    }
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.errors, row.errors);
}

const std::string NO_SPACE = ": write error: No space left on device\n";
const std::string NOT_PERMITTED = ": write error: Operation not permitted\n";
const std::string BAD_DESCRIPTOR = ": write error: Bad file descriptor\n";

INSTANTIATE_TEST_SUITE_P(
    EitherProgram, OptionsIntoABrokenOutput,
    testing::Values(Answer_fault{"help_full", RECTWORLD_PROGRAM, "--help", Sink::FULL,
                                 "rectworld" + NO_SPACE},
                    Answer_fault{"version_full", RECTWORLD_PROGRAM, "--version", Sink::FULL,
                                 "rectworld" + NO_SPACE},
                    Answer_fault{"help_sealed", RECTWORLD_PROGRAM, "--help", Sink::SEALED,
                                 "rectworld" + NOT_PERMITTED},
                    Answer_fault{"version_closed", RECTWORLD_PROGRAM, "--version", Sink::CLOSED,
                                 "rectworld" + BAD_DESCRIPTOR},
                    Answer_fault{"selftest_help_full", RECTWORLD_SELFTEST_PROGRAM, "--help",
                                 Sink::FULL, "rectworld_selftest" + NO_SPACE},
                    Answer_fault{"selftest_version_sealed", RECTWORLD_SELFTEST_PROGRAM, "--version",
                                 Sink::SEALED, "rectworld_selftest" + NOT_PERMITTED},
                    Answer_fault{"selftest_help_closed", RECTWORLD_SELFTEST_PROGRAM, "-h",
                                 Sink::CLOSED, "rectworld_selftest" + BAD_DESCRIPTOR}),
    Row_name<Answer_fault>);

// A reader that takes a little of the output and goes away, with 200,000
// commands waiting on standard input: a creation and a deletion in turn,
// each of which makes one allocation, which the counting build reports.
// No time bound is asserted: a run that went on to the end would still end
// (and fail on its count), and one that hangs is ended by the test's timeout.
struct Gone_reader {
    Ending ending;
    long commands_played; // counted by the allocations, when counted
};

Gone_reader Reader_goes_away(bool ignore_sigpipe, const char *program) {
    const int in = Text_file("create 1,1+3,3\ndelete 1,1\n", 100000);
    int out[2]; // close-on-exec: rectworld must hold no reader of its own output
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    std::thread reader([&] {
        char buffer[100];
        EXPECT_GT(read(out[0], buffer, sizeof buffer), 0);
        close(out[0]);
    });
    Launch_options options = Plain_run(program);
    options.input = Stream::GIVEN;
    options.input_fd = in;
    options.output = Stream::GIVEN;
    options.output_fd = out[1];
    options.ignore_sigpipe = ignore_sigpipe;
    options.environment = {"RECTWORLD_REPORT_ALLOCATIONS=1"};
    Child child = Launch(options);
    close(out[1]);
    Gone_reader gone{Finish(child), -1};
    close(in);
    reader.join();
    const std::string count = "allocations: ";
    const std::size_t at = gone.ending.errors.find(count);
    if (at != std::string::npos) {
        // The command record is the one allocation that is not a command's.
        gone.commands_played = std::atol(gone.ending.errors.c_str() + at + count.size()) - 1;
        gone.ending.errors.erase(at);
    }
    return gone;
}

TEST(StreamFaults, AReaderThatGoesAwayStopsTheRunAtTheFirstFailedWrite) {
    const Gone_reader gone = Reader_goes_away(true, RECTWORLD_COUNTING_PROGRAM);
    EXPECT_EQ(gone.ending.status, 1);
    EXPECT_EQ(gone.ending.errors, "rectworld: write error: Broken pipe\n");
    // What fills the pipe and the output buffer, about 32 pictures, and the
    // command whose write failed; not the thousands still waiting.
    EXPECT_GT(gone.commands_played, 0);
    EXPECT_LT(gone.commands_played, 100);
}

TEST(StreamFaults, AReaderThatGoesAwayWithSigpipeAtItsDefaultKillsTheRunAsItWouldCat) {
    const Gone_reader gone = Reader_goes_away(false, RECTWORLD_PROGRAM);
    EXPECT_EQ(gone.ending.status, 128 + SIGPIPE);
    EXPECT_EQ(gone.ending.errors, "");
}

} // namespace
