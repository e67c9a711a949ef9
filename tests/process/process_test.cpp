/*
** rectworld driven through pipes by a client that writes a command and
** waits for the next prompt, measured for memory on very long lines, and
** run on broken streams: read errors, failed writes, a reader that goes away.
*/
#include "expected_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A running rectworld with its standard input and output on pipes.
struct Child {
    pid_t pid = -1;
    int to_child = -1;
    int from_child = -1;
    std::string output; // everything read so far
};

// Starts rectworld reading from `input_fd` when it is given, else from a pipe.
Child Start(int input_fd = -1) {
    int in[2];
    int out[2];
    Child child;
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return child;
    }
    child.pid = fork();
    if (child.pid == 0) {
        dup2(input_fd >= 0 ? input_fd : in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execl(RECTWORLD_PROGRAM, RECTWORLD_PROGRAM, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    child.to_child = in[1];
    child.from_child = out[0];
    return child;
}

void Send(Child &child, const std::string &text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(child.to_child, text.data() + sent, text.size() - sent);
        ASSERT_GT(n, 0) << std::strerror(errno);
        sent += static_cast<std::size_t>(n);
    }
}

enum class Read { SOME, END, TIMEOUT };

// Appends to the child's output whatever arrives before `deadline`.
Read Read_more(Child &child, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{child.from_child, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return Read::TIMEOUT;
    }
    char buffer[65536];
    const ssize_t n = read(child.from_child, buffer, sizeof buffer);
    if (n <= 0) {
        return Read::END;
    }
    child.output.append(buffer, static_cast<std::size_t>(n));
    return Read::SOME;
}

// Reads until the output read so far ends with `ending`, the child closes its
// output, or `timeout` passes. Returns whether the output ends with `ending`.
bool Read_until(Child &child, const std::string &ending, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto ends_well = [&] {
        return child.output.size() >= ending.size() &&
               child.output.compare(child.output.size() - ending.size(), ending.size(), ending) ==
                   0;
    };
    while (!ends_well()) {
        if (Read_more(child, deadline) != Read::SOME) {
            return ends_well();
        }
    }
    return true;
}

// Closes the child's input, waits for it to end, and returns its exit status
// (or -1); *peak_kib gets its peak resident memory when not null.
int Finish(Child &child, long *peak_kib = nullptr) {
    close(child.to_child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Read_more(child, deadline) == Read::SOME) {
    }
    close(child.from_child);
    int status = 0;
    rusage usage{};
    if (wait4(child.pid, &status, 0, &usage) != child.pid) {
        return -1;
    }
    if (peak_kib != nullptr) {
        *peak_kib = usage.ru_maxrss;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file of `count` lines `line`, open for reading from its start.
int Command_file(const std::string &line, int count) {
    std::FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    for (int i = 0; i < count; ++i) {
        std::fputs(line.c_str(), file);
    }
    std::fflush(file);
    const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

constexpr std::chrono::milliseconds PATIENCE(10000); // generous: CI may be a loaded 2-core machine

TEST(PipeClient, SeesEveryPromptBeforeTheProgramWaits) {
    std::signal(SIGPIPE, SIG_IGN);
    Child child = Start();
    ASSERT_TRUE(Read_until(child, PROMPT, PATIENCE)) << "no first prompt";
    const char *dialogue[] = {"create 1,1+3,3\n",  "help\n",      "bogus\n", "\n\n",
                              "moveright 1,1+2\n", "delete 3,1\n"};
    for (const char *line : dialogue) {
        child.output.clear();
        Send(child, line);
        if (std::string(line) == "\n\n") {
            // Blank lines bring no prompt: nothing may arrive.
            EXPECT_FALSE(Read_until(child, PROMPT, std::chrono::milliseconds(300)));
            EXPECT_EQ(child.output, "");
            continue;
        }
        EXPECT_TRUE(Read_until(child, PROMPT, PATIENCE)) << "no prompt after " << line;
    }
    // Half a line is not a command yet.
    child.output.clear();
    Send(child, "crea");
    EXPECT_FALSE(Read_until(child, PROMPT, std::chrono::milliseconds(300)));
    Send(child, "te 5,5+3,3\n");
    EXPECT_TRUE(Read_until(child, PROMPT, PATIENCE));
    EXPECT_NE(child.output.find("X X X"), std::string::npos) << "no picture";

    child.output.clear();
    Send(child, "exit\n");
    EXPECT_EQ(Finish(child), 0);
    EXPECT_EQ(child.output, "");
}

TEST(PipeClient, EndOfInputEndsTheRunQuietly) {
    for (const std::string input : {"", "create 1,1+3,3", "help\n", "create 1,1+3,3\r", "\r\n"}) {
        Child child = Start();
        ASSERT_TRUE(Read_until(child, PROMPT, PATIENCE));
        Send(child, input);
        EXPECT_EQ(Finish(child), 0) << input;
        EXPECT_EQ(child.output.substr(child.output.size() - PROMPT.size()), PROMPT) << input;
    }
}

TEST(PipeClient, InputEndingAtAnyByteEndsTheRunQuietly) {
    // Cut inside a word, after a CR, after "help", inside a long blank stretch.
    const std::string script = "create 1,1+3,3\r\nhelp\n\n  \nmoveright 1,1+2\ndelete 3,1\nexit\n";
    for (std::size_t cut = 0; cut <= script.size(); ++cut) {
        Child child = Start();
        Send(child, script.substr(0, cut));
        EXPECT_EQ(Finish(child), 0) << "cut at " << cut;
        ASSERT_GE(child.output.size(), PROMPT.size());
        EXPECT_EQ(child.output.substr(child.output.size() - PROMPT.size()), PROMPT)
            << "cut at " << cut;
    }
}

TEST(PipeClient, ThreeHundredThousandHelpsInARowEndNormally) {
    const int input = Command_file("help\n", 300000);
    Child child = Start(input);
    EXPECT_EQ(Finish(child), 0);
    close(input);
    std::string expected;
    for (int i = 0; i < 300000; ++i) {
        expected += PROMPT + "\nList of commands:\n" + HELP_TEXT;
    }
    EXPECT_TRUE(child.output == expected + PROMPT) << "the answers differ";
}

// Runs rectworld on `input` and returns its peak resident memory in KiB.
long Peak_memory_kib(const std::string &input) {
    Child child = Start();
    Send(child, input);
    long peak = 0;
    EXPECT_EQ(Finish(child, &peak), 0);
    return peak;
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

// ---- Faults of the standard streams ----

constexpr int CLOSED = -1;

struct Ending {
    int status;         // the exit status, or 128 + the signal that ended it
    std::string errors; // all it wrote on standard error
};

// Runs `program` with `in` and `out` as its standard input and output (CLOSED
// leaves one closed) and SIGPIPE ignored or at its default, and waits for it.
Ending Run_on(int in, int out, bool ignore_sigpipe, const char *program = RECTWORLD_PROGRAM) {
    int errors[2];
    EXPECT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
        dup2(errors[1], 2);
        in == CLOSED ? close(0) : dup2(in, 0);
        out == CLOSED ? close(1) : dup2(out, 1);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    Ending ending{-1, ""};
    char buffer[4096];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) {
        ending.errors.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
        ending.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                        : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                              : -1;
    }
    return ending;
}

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
        const int in = c.input == nullptr ? CLOSED
                       : *c.input == '\0' ? Command_file("create 1,1+3,3\n", 3)
                                          : open(c.input, O_RDONLY | O_CLOEXEC);
        const int out = c.output == nullptr ? CLOSED : open(c.output, O_WRONLY | O_CLOEXEC);
        const Ending ending = Run_on(in, out, true);
        EXPECT_EQ(ending.status, 1) << c.what;
        EXPECT_EQ(ending.errors, c.errors) << c.what;
        for (const int fd : {in, out}) {
            if (fd != CLOSED) {
                close(fd);
            }
        }
    }
}

// A reader that takes a little of the output and goes away, with 200,000
// commands waiting on standard input: a creation and a deletion in turn,
// each of which makes one allocation, which the counting build reports.
struct Gone_reader {
    Ending ending;
    long commands_played; // counted by the allocations, when counted
    std::chrono::milliseconds took;
};

Gone_reader Reader_goes_away(bool ignore_sigpipe, const char *program) {
    const int in = Command_file("create 1,1+3,3\ndelete 1,1\n", 100000);
    int out[2]; // close-on-exec: rectworld must hold no reader of its own output
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        char buffer[100];
        EXPECT_GT(read(out[0], buffer, sizeof buffer), 0);
        close(out[0]);
    });
    setenv("RECTWORLD_REPORT_ALLOCATIONS", "1", 1);
    Gone_reader gone{Run_on(in, out[1], ignore_sigpipe, program), -1, {}};
    unsetenv("RECTWORLD_REPORT_ALLOCATIONS");
    close(out[1]);
    close(in);
    reader.join();
    gone.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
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
    EXPECT_LT(gone.took, std::chrono::seconds(5));
}

TEST(StreamFaults, AReaderThatGoesAwayWithSigpipeAtItsDefaultKillsTheRunAsItWouldCat) {
    const Gone_reader gone = Reader_goes_away(false, RECTWORLD_PROGRAM);
    EXPECT_EQ(gone.ending.status, 128 + SIGPIPE);
    EXPECT_EQ(gone.ending.errors, "");
    EXPECT_LT(gone.took, std::chrono::seconds(5));
}

} // namespace
