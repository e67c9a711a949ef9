/*
** Reading lines from the console and the prompt loop: blank lines, line
** ends, NUL bytes, lines of any length, "help", the end of input and a read
** that fails.
*/
#include "aux.h"
#include "capture.h"
#include "command_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// Every line that Get_str_input reads from `console` until it stops.
Lines Lines_from(Console *console) {
    Line_buffer line;
    Init_line_buffer(&line);
    Lines lines;
    while (Get_str_input(console, &line) == 1) {
        lines.emplace_back(line.text);
    }
    Free_line_buffer(&line);
    return lines;
}

// Every line that Get_str_input reads from the text `input`.
Lines Lines_of(const std::string &input) {
    Console source;
    Console_from_text(&source, input.data(), input.size());
    return Lines_from(&source);
}

TEST(GetStrInput, SplitsInputIntoLines) {
    struct Case {
        std::string input;
        Lines lines;
    };
    const std::string nul(1, '\0');
    const std::vector<Case> cases = {
        {"", {}},
        {" \n\n\t \n", {}},
        {"a\nb\n", {"a", "b"}},
        {"\n\n  \t a b  \n", {"a b  "}},       // leading white space and blank lines are skipped
        {"last line", {"last line"}},          // the end of input ends a line
        {"x\r\ny\r\n", {"x", "y"}},            // CRLF
        {"x\r", {"x"}},                        // a CR at the very end
        {"x\ry\n", {"x\ry"}},                  // a CR inside a line stays
        {"ab" + nul + "cd\nef", {"ab", "ef"}}, // NUL ends the text; its line is dropped
        {"ab" + nul + "\r\n", {"ab"}},
        {nul + "x\nok", {"", "ok"}},
        {"\xC3\x89t\xE9\n", {"\xC3\x89t\xE9"}}, // bytes above 127 pass
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Lines_of(c.input), c.lines) << testing::PrintToString(c.input);
    }
}

TEST(GetStrInput, ReadsALineOfSeveralMebibytesWhole) {
    const std::string long_line(5 << 20, 'w');
    EXPECT_EQ(Lines_of(long_line + "\nnext\n"), (Lines{long_line, "next"}));
}

TEST(ConsoleInput, AReadThatFailsPartWayIsToldApartFromTheEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string sent = "create 1,1+3,3\nhel";
    ASSERT_EQ(write(fds[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    // With the writer still there and nothing more coming, a non-blocking read fails.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    Console console;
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

void Interrupted(int) {}

TEST(ConsoleInput, AReadInterruptedByASignalIsTriedAgain) {
    // A handler installed without SA_RESTART makes the waiting read fail
    // with EINTR when the signal comes; the line written after it still counts.
    struct sigaction handler {};
    struct sigaction before {};
    handler.sa_handler = Interrupted;
    sigemptyset(&handler.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &before), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(fds[1], "exit\n", 5), 5);
        close(fds[1]);
    });
    Console console;
    Open_console(&console, fds[0]);
    EXPECT_EQ(Lines_from(&console), Lines{"exit"});
    EXPECT_EQ(console.state, CONSOLE_ENDED);
    writer.join();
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

TEST(StrToLower, LowersOnlyAsciiCapitals) {
    std::string text = "CrEaTe 1,1+3,3 \xC3\x89Z@[`{";
    Str_to_lower(text.data());
    EXPECT_EQ(text, "create 1,1+3,3 \xC3\x89z@[`{");
}

struct Session {
    int result;
    Coordinate command;
    std::string output;
};

Session Read_from(const std::string &input) {
    Console source;
    Console_from_text(&source, input.data(), input.size());
    Session session{-1, {}, ""};
    session.output = Output_of([&] { session.result = Read_commands(&source, &session.command); });
    return session;
}

TEST(ReadCommands, ReturnsTheFirstAcceptedCommand) {
    const Session s = Read_from("\n\n   \nCREATE 10,5+4,3\r\nexit\n");
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.output, PROMPT); // blank lines bring no new prompt
    EXPECT_EQ(s.command.action, 'c');
    EXPECT_EQ(s.command.x, 10);
    EXPECT_EQ(s.command.h, 3);
}

TEST(ReadCommands, PromptsAgainAfterARefusalOrHelp) {
    const Session s = Read_from("bogus\nhelp me\ncreate\ndelete 3,4\n");
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.output, PROMPT + "\nInvalid input, heres a list of all valid commands\n" +
                            HELP_TEXT + PROMPT + "\nList of commands:\n" + HELP_TEXT + PROMPT +
                            "\nInvalid, missing coordinates\n" + PROMPT);
    EXPECT_EQ(s.command.action, 'd');
}

TEST(ReadCommands, EndsOnExitOrAtTheEndOfInput) {
    for (const std::string input :
         {"exit\ncreate 1,1+3,3\n", "EXIT now", "", "   \n", "create 1,1+3", "help\n"}) {
        const Session s = Read_from(input);
        EXPECT_EQ(s.result, 0) << input;
        // The output ends with a prompt: nothing follows the last one.
        EXPECT_EQ(s.output.substr(s.output.size() - PROMPT.size()), PROMPT) << input;
    }
}

TEST(ReadCommands, ALongLineIsOneCommandAndItsTailNeverAnother) {
    const Session s = Read_from(std::string(70, 'a') + "exit\ncreate 1,1+3,3\n");
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.output, PROMPT + "\nInvalid input, heres a list of all valid commands\n" +
                            HELP_TEXT + PROMPT);
}

TEST(ReadCommands, AnswersManyHelpsInARowWithoutGrowingTheStack) {
    std::string input;
    for (int i = 0; i < 300000; ++i) {
        input += "help\n";
    }
    const Session s = Read_from(input);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.output.size(),
              300001 * PROMPT.size() +
                  300000 * (std::string("\nList of commands:\n").size() + HELP_TEXT.size()));
}

} // namespace
