/*
** Starting a program under test as another process would: its standard
** input and output on pipes, given descriptors or a pseudo-terminal.
*/
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

// Where one standard stream of the child goes.
enum class Stream {
    PIPE,     // a pipe to or from the test
    TERMINAL, // the slave side of a pseudo-terminal, which is the child's controlling one
    GIVEN,    // the descriptor in the options
    CLOSED,   // nothing: the descriptor is closed
};

struct Launch_options {
    const char *program = nullptr;
    std::vector<std::string> arguments; // after the program's name
    Stream input = Stream::PIPE;
    Stream output = Stream::PIPE;
    int input_fd = -1;  // with Stream::GIVEN
    int output_fd = -1; // with Stream::GIVEN
    bool ignore_sigpipe = true;
    bool ignore_sighup = false;
    // "NAME=value" sets a variable, "NAME" alone removes it; the rest is the test's.
    std::vector<std::string> environment;
    // The terminal: its window, and whether it passes bytes unchanged both
    // ways (no echo, no line editing, no CR added) instead of as a person's
    // terminal does.
    unsigned short rows = 25;
    unsigned short columns = 200;
    bool raw_terminal = false;
};

// A started program. The test writes to `to_child` and reads `output` (and
// the pseudo-terminal's master, `terminal`, when there is one).
struct Child {
    pid_t pid = -1;
    int to_child = -1;   // its input: a pipe or the terminal, else -1
    int from_child = -1; // its output: a pipe or the terminal, else -1
    int terminal = -1;   // the master side of its terminal, else -1
    int errors = -1;     // its standard error, always a pipe
    std::string output;  // what has been read from from_child so far
};

// How a child ended.
struct Ending {
    int status = -1;    // its exit status, or 128 + the signal that ended it
    std::string errors; // all it wrote on standard error
    long peak_kib = 0;  // its peak resident memory
};

// Starts `options.program`. A failure to start is a test failure, with a child of pid -1.
Child Launch(const Launch_options &options);

// Writes all of `text` to the child's input.
void Send(Child &child, const std::string &text);

enum class Read { SOME, END, TIMEOUT };

// Appends to child.output whatever arrives before `deadline`.
Read Read_more(Child &child, std::chrono::steady_clock::time_point deadline);

// Reads until child.output ends with `ending`, the child closes its output,
// or `timeout` passes. Returns whether the output ends with `ending`.
bool Read_until(Child &child, const std::string &ending, std::chrono::milliseconds timeout);

// How many times `text` stands in `in`, without overlaps.
std::size_t Occurrences(const std::string &in, const std::string &text);

// Reads until child.output holds `count` times `text` in all, as Read_until.
bool Read_until_count(Child &child, const std::string &text, std::size_t count,
                      std::chrono::milliseconds timeout);

// Hangs up the child's terminal, as closing a terminal window does: the
// master side is closed, and the child's output is no longer read.
void Hang_up(Child &child);

// Sets the window of the child's terminal; the child gets SIGWINCH.
void Resize(const Child &child, unsigned short rows, unsigned short columns);

// Closes the child's input (not a terminal, which stays until the end),
// reads its output and standard error to their end, and waits for it. No
// other thread may use the child then.
Ending Finish(Child &child);

// How long a test waits for an answer that must come: generous, for a
// loaded two-core machine, and spent only when the answer never comes.
inline constexpr std::chrono::milliseconds PATIENCE(20000);

// A file holding `count` times `text`, open for reading from its start.
int Text_file(const std::string &text, int count = 1);

// What a whole run of a program gave: its status as Finish tells it, and
// all it wrote on its standard output and standard error.
struct Ran {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs `options.program` to its end with `input` as its standard input
// (options.input and input_fd are set here), its output on a pipe.
Ran Run_to_end(Launch_options options, const std::string &input);

// Makes `options` run its program under valgrind's memcheck (at the path
// `valgrind`), which fails the run with status 99 on any error or memory lost.
void Under_valgrind(Launch_options &options, const char *valgrind);

// Returns the whole contents of the file at `path`; empty when there is none.
std::string Read_file(const std::string &path);

// Where the running process `pid` waits, for a failure that says it hangs:
// the kernel's wait channel, and each thread's stack where gdb is at hand.
std::string Where_it_waits(pid_t pid);
