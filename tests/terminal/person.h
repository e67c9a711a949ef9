/*
** What the tests of rectworld at a person's terminal share: how it is
** started there, the prompt as the editor draws it, and the terminal's modes.
** These pty tests own what the bytes show; tmux_test.sh owns what only a real
** screen shows (redraws, the screen after a resize or fg, UTF-8 erasing).
*/
#pragma once

#include "expected_texts.h"
#include "launcher.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <sys/ptrace.h>
#include <sys/types.h>
#include <termios.h>

// The prompt's last line, which the editor draws; a terminal ends lines with CR LF.
inline const std::string &PROMPT_LINE = PROMPT_LAST_LINE;
inline const std::string FULL_PROMPT = "\r\n\r\n" + PROMPT_LINE;
// What Ctrl-C at an empty prompt says, dim at a colour terminal.
inline const std::string LEAVING_HINT = "(to leave: exit, Ctrl-D, or Ctrl-C again)";

// rectworld at a person's terminal: both streams on it, as the terminal's
// own modes have them, with TERM set and no readline settings of the
// machine's, printing lines (--lines). Without line editing built in, these
// tests have nothing to test.
Launch_options Person_options(std::vector<std::string> environment = {},
                              unsigned short columns = 200, unsigned short rows = 50);

Child Start_person(std::vector<std::string> environment = {}, unsigned short columns = 200,
                   unsigned short rows = 50);

// rectworld at a person's terminal as Person_options has it, on the game's
// one screen (no --lines).
Launch_options Screen_options(std::vector<std::string> environment = {"NO_COLOR=1"},
                              unsigned short columns = 80, unsigned short rows = 24);

// What the screen writes once before each line it reads, and after each
// paint of the whole window, in a window `rows` high (TERM=xterm): the
// cursor to the start of the last row, cleared.
std::string Line_start(unsigned short rows);

// Whether `output` ends with the screen left (TERM=xterm): the alternate
// screen left after it was last entered, the scroll region made the whole
// window of `rows` after it was last made the last two rows, and mouse
// reporting off after it was last turned on.
testing::AssertionResult Screen_left(const std::string &output, unsigned short rows);

// Starts rectworld as Start_person does, without colours unless the
// environment asks for them, and reads its first prompt. Returns whether
// the prompt came.
bool Start_at_prompt(Child &child, std::vector<std::string> environment = {"NO_COLOR=1"},
                     unsigned short columns = 200, unsigned short rows = 50);

// Starts rectworld as Start_at_prompt does (in a window of `columns` by
// `rows`) and types half a creation, "create 1,1", which "+3,3" and Enter
// make whole. Returns whether the keys were shown.
bool Start_with_half_a_line(Child &child, unsigned short columns = 200, unsigned short rows = 50);

// Sends `keys`, which end a line, and reads until the prompt after them.
// Returns whether it came.
bool Play(Child &child, const std::string &keys);

// One turn of a conversation with the program: the keys sent (none for ""),
// then what the output must show before the next turn: `text` at its end,
// or, with a count, `text` that many times in all.
struct Turn {
    std::string keys;
    std::string text;
    std::size_t count = 0;
};

// Plays `turns` in order. Fails at the first turn whose text does not come
// in time, saying which and showing the output.
testing::AssertionResult Converse(Child &child, const std::vector<Turn> &turns);

// A row of keys to type, named for its test.
struct Keys {
    const char *name;
    std::string typed;
};

inline void PrintTo(const Keys &keys, std::ostream *out) {
    *out << keys.name;
}

#define REQUIRE_EDITING()                                                                          \
    if (!RECTWORLD_EDITING) {                                                                      \
        GTEST_SKIP() << "built without line editing";                                              \
    }

// Ends the line being typed, whatever state the keys left it in, then the
// run with exit. The program must end with status 0, nothing on standard
// error and the terminal's modes as it found them.
void Expect_clean_exit(Child &child);

// The modes a new terminal has, which the program finds and must give back.
termios New_terminal_modes();

// Whether `modes` are `expected` in every flag and control character.
testing::AssertionResult Same_modes(const termios &modes, const termios &expected);

// Reads the child's output until no one holds its terminal any more (the
// program has ended), and returns the modes it left the terminal in.
termios Modes_left(Child &child);

// The children of process `pid`, as /proc lists them.
std::string Children_of(pid_t pid);

// Waits up to PATIENCE for process `pid` to be in `state` ('T', stopped, say),
// as /proc tells it. Returns whether it came.
bool Wait_for_state(pid_t pid, char state);

// The processor time that process `pid` has used, in clock ticks.
long Cpu_ticks(pid_t pid);

// A child under the test's trace, frozen at chosen system calls to act in
// a moment no timing can hit; and the signal it stopped for, passed on when
// it goes on.
struct Tracee {
    pid_t pid;
    int signal_due;
};

// Traces `tracee` (a child of the test's) and freezes it. Returns false
// where tracing is not allowed (errno says why).
bool Start_tracing(Tracee &tracee);

// Runs `tracee` to the next entry to or exit from a system call, passing on
// every signal it stops for. Returns the call's info, op 0 once it has ended.
__ptrace_syscall_info Next_call(Tracee &tracee);

// Lets `tracee` go on untraced, with the signal it stopped for.
void Stop_tracing(Tracee &tracee);

// A shell on the terminal that runs rectworld, as a person's shell does,
// with the terminal's settings before and after, rectworld's standard error
// and its status written in `work`; `before` and `after` are more for the
// shell to do, `how` the program's arguments.
Child Start_under_shell(const std::string &work, const std::string &before,
                        const std::string &after, const std::string &how = " --lines");

// A shell with job control, as a person's is, that saves the terminal's
// settings in `work`/before, runs rectworld (its standard error in
// `work`/errors) with the arguments `how`, then does `after`.
Child Start_under_job_control(const std::string &work, const std::string &after,
                              const std::string &how = " --lines");

// The picture at the end of a pipe's run, which ends with an accepted
// command, each cell as its character alone, as the screen prints it at 80
// columns: 25 lines without their last line break; "" where there is none.
std::string Narrow_last_picture(const std::string &output);

// A folder of the test's own, removed with everything in it at the end.
struct Work_folder {
    std::string path;
    Work_folder();
    ~Work_folder();
};
