/*
** The console's reads: a read that fails part-way, one interrupted by a
** signal, and an end of input that stays final.
*/
#include "console_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

TEST(ConsoleInput, AReadThatFailsPartWayIsToldApartFromTheEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string sent = "create 1,1+3,3\nhel";
    ASSERT_EQ(write(fds[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    // With the writer still there and nothing more coming, a non-blocking read fails.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    Console console;
    Scramble(&console);
    Open_console(&console, fds[0]);
    EXPECT_EQ(Lines_from(&console), Lines{"create 1,1+3,3"}); // the cut line is not played
    EXPECT_EQ(console.state, CONSOLE_READ_FAILED);
    EXPECT_EQ(console.error, EAGAIN);
    // Nothing reads after a failure, even once input is there again.
    ASSERT_EQ(write(fds[1], "exit\n", 5), 5);
    EXPECT_EQ(Lines_from(&console), Lines{});
    char left[8];
    EXPECT_EQ(read(fds[0], left, sizeof left), 5);
    close(fds[0]);
    close(fds[1]);
}

std::atomic<int> interruptions{0};

void Interrupted(int) {
    ++interruptions;
}

// Whether the thread `tid` of this process is blocked in read() on `fd`, as
// /proc shows it: the number of the system call, then its arguments.
bool Blocked_in_read(pid_t tid, int fd) {
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    std::string first_argument;
    file >> number >> first_argument;
    return number == SYS_read && first_argument == "0x" + std::to_string(fd);
}

TEST(ConsoleInput, AReadInterruptedByASignalIsTriedAgain) {
    // A handler installed without SA_RESTART makes the waiting read fail
    // with EINTR when the signal comes; the line written after it still
    // counts. The signal is sent only once the reader is inside read().
    struct sigaction handler {};
    struct sigaction before {};
    handler.sa_handler = Interrupted;
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &before), 0);
    interruptions = 0;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pthread_t reader = pthread_self();
    const pid_t reader_tid = gettid();
    // Each wait gives up after a while, so that a reader that never reads
    // (or never again) fails the test instead of holding it.
    auto wait_until = [](auto condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    std::thread writer([&] {
        EXPECT_TRUE(wait_until([&] { return Blocked_in_read(reader_tid, fds[0]); }));
        pthread_kill(reader, SIGUSR1);
        EXPECT_TRUE(wait_until([] { return interruptions > 0; }));
        // The reader reads again, or the line below would never be read.
        EXPECT_TRUE(wait_until([&] { return Blocked_in_read(reader_tid, fds[0]); }))
            << "the interrupted read was not tried again";
        EXPECT_EQ(write(fds[1], "exit\n", 5), 5);
        close(fds[1]);
    });
    Console console;
    Scramble(&console);
    Open_console(&console, fds[0]);
    EXPECT_EQ(Lines_from(&console), Lines{"exit"});
    EXPECT_EQ(console.state, CONSOLE_ENDED);
    writer.join();
    EXPECT_EQ(interruptions, 1);
    close(fds[0]);
    sigaction(SIGUSR1, &before, nullptr);
}

TEST(ConsoleInput, TheEndOfInputIsFinal) {
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("help\nhel", file);
    std::fflush(file);
    std::rewind(file);
    Console console;
    Scramble(&console);
    Open_console(&console, fileno(file));
    // A last line without its line break still counts, as at a terminal's Ctrl-D.
    EXPECT_EQ(Lines_from(&console), (Lines{"help", "hel"}));
    EXPECT_EQ(console.state, CONSOLE_ENDED);
    // What comes after the end, as a terminal gives after a second Ctrl-D, is not read.
    std::fputs("\nexit\n", file);
    std::fflush(file);
    EXPECT_EQ(Lines_from(&console), Lines{});
    std::fclose(file);
}

} // namespace
