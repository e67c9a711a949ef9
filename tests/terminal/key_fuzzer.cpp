/*
** A keystroke fuzzer: random keys, key sequences, UTF-8 fragments, resizes,
** stops and continues against rectworld on a pseudo-terminal, for a while.
*/
#include "person.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <unistd.h>

namespace {

// Key sequences that terminals send, and some that only a paste brings.
const char *const SEQUENCES[] = {
    "\x1b[A",
    "\x1b[B",
    "\x1b[C",
    "\x1b[D",
    "\x1b[H",
    "\x1b[F",
    "\x1bOA",
    "\x1bOH",
    "\x1b[1~",
    "\x1b[2~",
    "\x1b[3~",
    "\x1b[4~",
    "\x1b[5~",
    "\x1b[6~",
    "\x1b[15~",
    "\x1b[24~",
    "\x1b[1;5C",
    "\x1b[1;5P",
    "\x1bOP",
    "\x1b[[A",
    "\x1b[[E",
    "\x1b[200~",
    "\x1b[201~",
    "\x1b[31m",
    "\x1b[0m",
    "\x1b[?25",
    "\x1b\r",
    "\x1b\n",
    "\x1b\t",
    "\x1b",
    "\x1b[",
    "\x1bO",
    "\x1b"
    "b",
    "\x1b"
    "f",
    "\x1b"
    "d",
    "\x1b"
    ".",
    "\x1b"
    "_",
    "\x1b"
    "?",
    "\x1b"
    "*",
    "\x1b"
    "<",
    "\x1b"
    ">",
    "\x1b"
    "#",
    "\x1b\x7f",
    "\x18\x28",
    "\x18\x29",
    "\x18"
    "e",
    "\x18\x18",
    "\x18\x12",
    "\x18\x15",
    "\x18\x16",
    "\xc3\xa9",
    "\xe2\x82\xac",
    "\xf0\x9f\x98\x80",
};

// Words that make the program print pictures, help and refusals.
const char *const WORDS[] = {"create 1,1+3,3",
                             "create 40,9+12,5",
                             "moveright 1,1+70",
                             "moveleft 60,1+9",
                             "delete 1,1",
                             "help",
                             "cr",
                             "mo",
                             "create 0,0+0,0"};

// The keys of one burst: at most `count` pieces, each a character, a control
// key, a key sequence, a word or stray bytes. No piece ends the program:
// Ctrl-C, Ctrl-\ and Ctrl-D are ways out that other tests check, and Alt
// and a digit would ask readline to repeat a key up to a million times.
std::string Keys(std::mt19937 &random, int count) {
    std::string keys;
    const int pieces = std::uniform_int_distribution<int>(1, count)(random);
    for (int i = 0; i < pieces; ++i) {
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
        case 1:
            keys += static_cast<char>(std::uniform_int_distribution<int>(' ', '~')(random));
            break;
        case 2: {
            const char control =
                static_cast<char>(std::uniform_int_distribution<int>(1, 31)(random));
            if (control != '\x03' && control != '\x1c' && control != '\x04') {
                keys += control;
            }
            break;
        }
        case 3:
            keys += SEQUENCES[std::uniform_int_distribution<std::size_t>(0, std::size(SEQUENCES) -
                                                                                1)(random)];
            break;
        case 4:
            keys +=
                WORDS[std::uniform_int_distribution<std::size_t>(0, std::size(WORDS) - 1)(random)];
            break;
        default:
            keys += static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xff)(random));
            break;
        }
    }
    return keys;
}

long Setting(const char *name, long otherwise) {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST(KeyFuzzer, NoKeyWindowOrStopCrashesHangsOrLeavesTheTerminalChanged) {
    REQUIRE_EDITING();
    const long seconds = Setting("RECTWORLD_KEY_FUZZ_SECONDS", 5);
    const auto seed = static_cast<unsigned>(
        Setting("RECTWORLD_KEY_FUZZ_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    std::printf("key fuzzer: seed %u for %ld s (RECTWORLD_KEY_FUZZ_SEED, "
                "RECTWORLD_KEY_FUZZ_SECONDS)\n",
                seed, seconds);
    std::fflush(stdout);
    // Where the program runs under the leak checker, readline's own lost
    // undo lists are left aside (see the file), nothing else.
    setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" RECTWORLD_READLINE_LEAKS, 1);
    std::mt19937 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long sessions = 0;
    long bursts = 0;
    while (std::chrono::steady_clock::now() < end && !testing::Test::HasFailure()) {
        ++sessions;
        std::vector<std::string> environment;
        if (random() % 2 == 0) {
            environment.emplace_back("LC_ALL=C.UTF-8");
        }
        Child child = Start_person(
            environment,
            static_cast<unsigned short>(std::uniform_int_distribution<int>(1, 220)(random)),
            static_cast<unsigned short>(std::uniform_int_distribution<int>(1, 60)(random)));
        // Counted, not at the end: where the prompt ends at the window's edge,
        // readline moves the cursor after it.
        ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, 1, PATIENCE))
            << "no first prompt, seed " << seed;
        std::string played; // what this session got, for the report
        for (int burst = 0; burst < 30 && std::chrono::steady_clock::now() < end; ++burst) {
            ++bursts;
            const std::string keys = Keys(random, 40);
            played += keys;
            Send(child, keys);
            switch (random() % 6) {
            case 0:
                Resize(child, static_cast<unsigned short>(random() % 61),
                       static_cast<unsigned short>(random() % 251));
                played += "<resize>";
                break;
            case 1:
                kill(child.pid, SIGSTOP);
                usleep(static_cast<useconds_t>(random() % 2000));
                kill(child.pid, SIGCONT);
                played += "<stop and continue>";
                break;
            default:
                break;
            }
            // Out of any search or half-typed sequence, then Enter: a
            // prompt must follow within a few seconds.
            const std::size_t prompts = Occurrences(child.output, PROMPT_LINE);
            Send(child, "\x07\x07\r");
            played += "\x07\x07\r";
            ASSERT_TRUE(Read_until_count(child, PROMPT_LINE, prompts + 1, std::chrono::seconds(5)))
                << "no prompt after Enter: seed " << seed << ", session " << sessions << ", keys "
                << testing::PrintToString(played);
        }
        Send(child, "\x07\x07\x15"
                    "exit\r");
        EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()))
            << "seed " << seed << ", keys " << testing::PrintToString(played);
        const Ending ending = Finish(child);
        EXPECT_EQ(ending.status, 0)
            << "seed " << seed << ", keys " << testing::PrintToString(played);
        EXPECT_EQ(ending.errors, "") << "seed " << seed;
    }
    std::printf("key fuzzer: %ld sessions, %ld bursts of keys\n", sessions, bursts);
}

} // namespace
