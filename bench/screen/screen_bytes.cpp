/*
** The bytes the game's screen writes, measured on a pseudo-terminal: a
** person's session (SESSION, one command a line; the screen's tests play
** it too) at 80x24 (TERM=xterm-256color, colours on), typed a key at a
** time. Prints the median and the largest turn, from Enter to the line
** handed over for the next one, and the median and the largest key while
** a command is typed.
** Usage: rectworld_screen_bytes PROGRAM SESSION
*/
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned short ROWS = 24;
constexpr unsigned short COLUMNS = 80;

// What the screen writes as it hands the last row over for a line.
const std::string LINE_HANDED_OVER = "\033[24;1H\033[K> ";

struct Terminal {
    int master;
    pid_t child;
    std::string output;
};

// Reads what comes within `quiet` milliseconds of the last byte, or until
// `done` holds; returns false when the program has gone.
template <typename Done> bool Read(Terminal &terminal, int quiet, Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        pollfd ready{terminal.master, POLLIN, 0};
        const int polled = poll(&ready, 1, quiet);
        if (polled == 0) {
            if (quiet > 0) {
                return true;
            }
            continue;
        }
        char bytes[4096];
        const ssize_t got = read(terminal.master, bytes, sizeof bytes);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return false;
        }
        terminal.output.append(bytes, static_cast<std::size_t>(got));
    }
    return done();
}

std::size_t Count(const std::string &in, const std::string &text) {
    std::size_t count = 0;
    for (std::size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// Types `text` into the terminal; false when it cannot be written.
bool Type(const Terminal &terminal, const char *text, std::size_t size) {
    return write(terminal.master, text, size) == static_cast<ssize_t>(size);
}

std::size_t Median(std::vector<std::size_t> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM SESSION\n", argv[0]);
        return 2;
    }
    std::vector<std::string> session;
    std::ifstream file(argv[2]);
    for (std::string line; std::getline(file, line);) {
        session.push_back(line);
    }
    winsize window{ROWS, COLUMNS, 0, 0};
    Terminal terminal{-1, -1, ""};
    terminal.child = forkpty(&terminal.master, nullptr, nullptr, &window);
    if (terminal.child < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (terminal.child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("INPUTRC", "/dev/null", 1);
        unsetenv("NO_COLOR");
        execl(argv[1], argv[1], static_cast<char *>(nullptr));
        _exit(127);
    }
    std::size_t handed = 1;
    auto line_ready = [&] { return Count(terminal.output, LINE_HANDED_OVER) >= handed; };
    if (!Read(terminal, 0, line_ready)) {
        std::fprintf(stderr, "no screen came\n");
        return 1;
    }
    std::vector<std::size_t> turns;
    std::vector<std::size_t> keys;
    for (const std::string &line : session) {
        const char *command = line.c_str();
        for (const char *key = command; *key != '\0'; ++key) {
            const std::size_t before = terminal.output.size();
            if (!Type(terminal, key, 1)) {
                return 1;
            }
            Read(terminal, 20, [] { return false; });
            keys.push_back(terminal.output.size() - before);
        }
        const std::size_t before = terminal.output.size();
        if (!Type(terminal, "\r", 1)) {
            return 1;
        }
        ++handed;
        if (!Read(terminal, 0, line_ready)) {
            std::fprintf(stderr, "no answer to %s\n", command);
            return 1;
        }
        Read(terminal, 20, [] { return false; });
        turns.push_back(terminal.output.size() - before);
    }
    if (!Type(terminal, "exit\r", 5)) {
        return 1;
    }
    Read(terminal, 200, [] { return false; });
    int status = 0;
    waitpid(terminal.child, &status, 0);
    std::printf("screen bytes at %ux%u: per turn %zu median, %zu largest; per key %zu median, "
                "%zu largest (%zu turns, %zu keys)\n",
                COLUMNS, ROWS, Median(turns), *std::max_element(turns.begin(), turns.end()),
                Median(keys), *std::max_element(keys.begin(), keys.end()), turns.size(),
                keys.size());
    return 0;
}
