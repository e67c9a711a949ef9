/*
** The shared part of the terminal tests: starting rectworld where a person
** sits, the modes of a new terminal, and a folder of the test's own.
*/
#include "person.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

Launch_options Person_options(std::vector<std::string> environment, unsigned short columns,
                              unsigned short rows) {
    Launch_options options;
    options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
    options.input = Stream::TERMINAL;
    options.output = Stream::TERMINAL;
    options.rows = rows;
    options.columns = columns;
    options.environment = std::move(environment);
    options.environment.emplace_back("TERM=xterm");
    options.environment.emplace_back("INPUTRC=/dev/null");
    // The lines that scroll, whose bytes these tests read; the screen's
    // tests ask for the screen.
    options.arguments = {"--lines"};
    return options;
}

Child Start_person(std::vector<std::string> environment, unsigned short columns,
                   unsigned short rows) {
    return Launch(Person_options(std::move(environment), columns, rows));
}

Launch_options Screen_options(std::vector<std::string> environment, unsigned short columns,
                              unsigned short rows) {
    Launch_options options = Person_options(std::move(environment), columns, rows);
    options.arguments.clear();
    return options;
}

std::string Line_start(unsigned short rows) {
    return "\033[" + std::to_string(rows) + ";1H\033[K";
}

testing::AssertionResult Screen_left(const std::string &output, unsigned short rows) {
    const std::size_t entered = output.rfind("\033[?1049h");
    const std::size_t left = output.rfind("\033[?1049l");
    const std::string whole = "\033[1;" + std::to_string(rows) + "r";
    const std::string two_rows =
        "\033[" + std::to_string(rows - 1) + ";" + std::to_string(rows) + "r";
    const std::size_t made_whole = output.rfind(whole);
    const std::size_t made_small = output.rfind(two_rows);
    if (entered == std::string::npos || made_small == std::string::npos) {
        return testing::AssertionFailure() << "the screen was never entered";
    }
    if (left == std::string::npos || left < entered) {
        return testing::AssertionFailure() << "the alternate screen is still on";
    }
    if (made_whole == std::string::npos || made_whole < made_small) {
        return testing::AssertionFailure() << "the scroll region is still the last two rows";
    }
    const std::size_t mouse_on = output.rfind("\033[?1003h");
    const std::size_t mouse_off = output.rfind("\033[?1003l");
    if (mouse_on != std::string::npos && (mouse_off == std::string::npos || mouse_off < mouse_on)) {
        return testing::AssertionFailure() << "mouse reporting is still on";
    }
    return testing::AssertionSuccess();
}

bool Start_at_prompt(Child &child, std::vector<std::string> environment, unsigned short columns,
                     unsigned short rows) {
    child = Start_person(std::move(environment), columns, rows);
    return Read_until(child, PROMPT_LINE, PATIENCE);
}

bool Play(Child &child, const std::string &keys) {
    const std::size_t prompts = Occurrences(child.output, PROMPT_LINE);
    Send(child, keys);
    return Read_until_count(child, PROMPT_LINE, prompts + 1, PATIENCE);
}

testing::AssertionResult Converse(Child &child, const std::vector<Turn> &turns) {
    for (std::size_t turn = 0; turn < turns.size(); ++turn) {
        const Turn &t = turns[turn];
        if (!t.keys.empty()) {
            Send(child, t.keys);
        }
        const bool came = t.count == 0 ? Read_until(child, t.text, PATIENCE)
                                       : Read_until_count(child, t.text, t.count, PATIENCE);
        if (!came) {
            return testing::AssertionFailure()
                   << "turn " << turn + 1 << " never showed " << testing::PrintToString(t.text)
                   << (t.count > 1 ? " " + std::to_string(t.count) + " times" : "")
                   << "; the output: " << testing::PrintToString(child.output);
        }
    }
    return testing::AssertionSuccess();
}

void Expect_clean_exit(Child &child) {
    // Ctrl-G leaves a search or a half-typed key sequence, Ctrl-E and Ctrl-U empty
    // the line, whatever state the keys left it in.
    Send(child, "\x07\x07\x05\x15"
                "exit\r");
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    const Ending ending = Finish(child);
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.errors, "");
}

termios New_terminal_modes() {
    int master = -1;
    int slave = -1;
    termios modes{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &modes);
        close(slave);
        close(master);
    }
    return modes;
}

testing::AssertionResult Same_modes(const termios &modes, const termios &expected) {
    if (modes.c_iflag != expected.c_iflag || modes.c_oflag != expected.c_oflag ||
        modes.c_cflag != expected.c_cflag || modes.c_lflag != expected.c_lflag ||
        std::memcmp(modes.c_cc, expected.c_cc, sizeof modes.c_cc) != 0) {
        return testing::AssertionFailure()
               << std::hex << "iflag " << modes.c_iflag << " for " << expected.c_iflag << ", lflag "
               << modes.c_lflag << " for " << expected.c_lflag;
    }
    return testing::AssertionSuccess();
}

termios Modes_left(Child &child) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (Read_more(child, deadline) == Read::SOME) {
    }
    termios modes{};
    tcgetattr(child.terminal, &modes);
    return modes;
}

Work_folder::Work_folder() {
    char name[] = "/tmp/rectworld-person-XXXXXX";
    path = mkdtemp(name);
}

Work_folder::~Work_folder() {
    std::system(("rm -rf " + path).c_str());
}

std::string Children_of(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
    std::string children;
    std::getline(file, children);
    return children;
}

bool Wait_for_state(pid_t pid, char state) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == state) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

long Cpu_ticks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // After the name: state (3), ..., utime (14) and stime (15).
    for (int at = 3; at <= 15 && fields >> field; ++at) {
        if (at >= 14) {
            ticks += std::atol(field.c_str());
        }
    }
    return ticks;
}

bool Start_with_half_a_line(Child &child, unsigned short columns, unsigned short rows) {
    if (!Start_at_prompt(child, {"NO_COLOR=1"}, columns, rows)) {
        return false;
    }
    Send(child, "create 1,1");
    return Read_until(child, "1,1", PATIENCE);
}

// A shell on the terminal that runs rectworld, as a person's shell does,
// with the terminal's settings before and after, rectworld's standard error
// and its status written in `work`; `before` and `after` are more for the
// shell to do, `how` the program's arguments.
Child Start_under_shell(const std::string &work, const std::string &before,
                        const std::string &after, const std::string &how) {
    Launch_options options = Person_options();
    options.program = "/bin/sh";
    // The program's standard error is redirected by a shell of its own,
    // which it replaces: the outer shell then tells a death by a signal
    // ("Hangup") on its own standard error, not in the program's file.
    options.arguments = {"-c", before + " stty -a >" + work + "/before; sh -c 'exec " +
                                   RECTWORLD_FIXED_CLOCK_PROGRAM + how + " 2>" + work +
                                   "/errors'; echo after=$? >" + work + "/status; stty -a >" +
                                   work + "/after; " + after};
    return Launch(options);
}

// A shell with job control, as a person's is, that saves the terminal's
// settings in `work`/before, runs rectworld (its standard error in
// `work`/errors) with the arguments `how`, then does `after`. bash controls
// jobs on its standard error, so that goes to the terminal.
Child Start_under_job_control(const std::string &work, const std::string &after,
                              const std::string &how) {
    Launch_options options = Person_options({"NO_COLOR=1"});
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-c",
                         "exec 2>/dev/tty; set -m; stty -a >" + work + "/before; " +
                             RECTWORLD_FIXED_CLOCK_PROGRAM + how + " 2>" + work + "/errors; " +
                             after};
    return Launch(options);
}

std::string Narrow_last_picture(const std::string &output) {
    constexpr std::size_t LINE = 1 + 160;
    const std::size_t prompt = output.rfind("\n\n" + PROMPT_LINE);
    if (prompt == std::string::npos || prompt < 25 * LINE) {
        return "";
    }
    std::string picture;
    for (std::size_t row = 0; row < 25; ++row) {
        const std::size_t start = prompt - (25 - row) * LINE + 1;
        picture += row > 0 ? "\n" : "";
        for (std::size_t cell = 0; cell < 80; ++cell) {
            picture += output[start + 2 * cell];
        }
    }
    return picture;
}

bool Start_tracing(Tracee &tracee) {
    if (ptrace(PTRACE_SEIZE, tracee.pid, nullptr, PTRACE_O_TRACESYSGOOD) != 0) {
        return false;
    }
    ptrace(PTRACE_INTERRUPT, tracee.pid, nullptr, nullptr);
    int status = 0;
    return waitpid(tracee.pid, &status, 0) == tracee.pid;
}

__ptrace_syscall_info Next_call(Tracee &tracee) {
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, tracee.pid, nullptr, tracee.signal_due) != 0) {
            return {};
        }
        tracee.signal_due = 0;
        int status = 0;
        if (waitpid(tracee.pid, &status, 0) != tracee.pid || !WIFSTOPPED(status)) {
            return {};
        }
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            ptrace(PTRACE_GET_SYSCALL_INFO, tracee.pid, sizeof info, &info);
            return info;
        }
        // A signal on its way in (an event's stop has a code above it).
        if (status >> 16 == 0) {
            tracee.signal_due = WSTOPSIG(status);
        }
    }
}

void Stop_tracing(Tracee &tracee) {
    ptrace(PTRACE_DETACH, tracee.pid, nullptr, tracee.signal_due);
}
