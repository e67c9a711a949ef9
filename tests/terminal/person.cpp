/*
** The shared part of the terminal tests: starting rectworld where a person
** sits, the modes of a new terminal, and a folder of the test's own.
*/
#include "person.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <pty.h>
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

bool Start_with_half_a_line(Child &child) {
    if (!Start_at_prompt(child)) {
        return false;
    }
    Send(child, "create 1,1");
    return Read_until(child, "1,1", PATIENCE);
}
