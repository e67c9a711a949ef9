/*
** A keystroke fuzzer: random keys, key sequences, UTF-8 fragments, resizes,
** stops and continues against rectworld on a pseudo-terminal, for a while.
** It owns no behaviour: it looks for faults and hangs, and CTest plays again
** each case it found (key_cases/).
*/
#include "person.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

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
    // Ctrl-C after a prefix key or in a character search; a byte that is no
    // character in a search; vi's operators with a count and no motion.
    "\x18\x03",
    "\x1d\x03",
    "\x12\xff",
    "\x1bp\xfe",
    "\x1b"
    "d3.",
    "\x1b"
    "d2x",
    "\x1b"
    "c1s",
    "\x1b"
    "y2X",
    "\x18\x12",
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

// `byte`, or a space for Ctrl-\ and Ctrl-D, ways out that other tests check.
char Not_a_way_out(char byte) {
    return byte == '\x1c' || byte == '\x04' ? ' ' : byte;
}

// A pointer's report as a terminal sends it, in either form, anywhere in
// a window up to 250 by 80 (past the world, past the window), any button
// or motion or wheel; now and then cut short, or broken by a byte.
std::string Report(std::mt19937 &random) {
    const int codes[] = {0, 1, 2, 3, 32, 34, 35, 64, 65, 66, 4, 8, 16, 96};
    const int code =
        codes[std::uniform_int_distribution<std::size_t>(0, std::size(codes) - 1)(random)];
    const int column = std::uniform_int_distribution<int>(0, 250)(random);
    const int row = std::uniform_int_distribution<int>(0, 80)(random);
    std::string report;
    if (std::uniform_int_distribution<int>(0, 4)(random) == 0) {
        report = "\x1b[M";
        for (const int number : {code, column, row}) {
            report += Not_a_way_out(static_cast<char>((number + 32) & 0xff));
        }
    } else {
        report = "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
                 std::to_string(row) +
                 (std::uniform_int_distribution<int>(0, 2)(random) == 0 ? "m" : "M");
    }
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
        report.resize(std::uniform_int_distribution<std::size_t>(1, report.size() - 1)(random));
        break;
    case 1:
        report.insert(
            std::uniform_int_distribution<std::size_t>(3, report.size() - 1)(random), 1,
            Not_a_way_out(static_cast<char>(std::uniform_int_distribution<int>(0, 0xff)(random))));
        break;
    default:
        break;
    }
    return report;
}

// The keys of one burst: at most `count` pieces, each a character, a control
// key, a key sequence, a word, a pointer's report or stray bytes. Ctrl-\ and Ctrl-D, ways out
// that other tests check, are left out; Ctrl-C is in, though two at an empty
// prompt end the program. Alt and a digit would ask readline to repeat a key
// up to a million times.
std::string Keys(std::mt19937 &random, int count) {
    std::string keys;
    const int pieces = std::uniform_int_distribution<int>(1, count)(random);
    for (int i = 0; i < pieces; ++i) {
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0:
        case 1:
            keys += static_cast<char>(std::uniform_int_distribution<int>(' ', '~')(random));
            break;
        case 2: {
            const char control =
                static_cast<char>(std::uniform_int_distribution<int>(1, 31)(random));
            if (control != '\x1c' && control != '\x04') {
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
        case 5:
            keys += Report(random);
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

// One session as a case: the terminal it starts on, then what happens to
// it, one step a line. A case file holds the same lines:
//   window ROWS COLUMNS
//   screen                   (the game's one screen, not --lines)
//   utf8
//   inputrc HEX              (the user's readline settings)
//   keys HEX
//   resize ROWS COLUMNS
//   stop MICROSECONDS        (SIGSTOP, then SIGCONT after that long)
//   enter                    (Ctrl-G twice and Enter, then QUESTION: its
//                             answer must follow within 5 s)
using Case = std::vector<std::string>;

// What the fuzzer asks after every burst, and the refusal that answers it.
const std::string QUESTION = "create 1,99+3,3";
const std::string ANSWER = "Invalid \"y\" coordinate";

// What the screen writes, whatever the window's size, as it hands the last
// row over for a line (a line about to be read, or a paint of the whole).
const std::string LINE_HANDED_OVER = ";1H\033[K> ";

// Whether `output`, where the screen may have been entered, ends with the
// screen left: the alternate screen off after it was last on, and the last
// scroll region set the whole window (from row 1).
testing::AssertionResult Screen_left_as_found(const std::string &output) {
    const std::size_t entered = output.rfind("\033[?1049h");
    if (entered == std::string::npos) {
        return testing::AssertionSuccess(); // a window too small for the screen
    }
    const std::size_t left = output.rfind("\033[?1049l");
    if (left == std::string::npos || left < entered) {
        return testing::AssertionFailure() << "the alternate screen is still on";
    }
    const std::regex region("\033\\[([0-9]+);([0-9]+)r");
    std::string last_first;
    for (auto match = std::sregex_iterator(output.begin(), output.end(), region);
         match != std::sregex_iterator(); ++match) {
        last_first = (*match)[1];
    }
    if (!last_first.empty() && last_first != "1") {
        return testing::AssertionFailure() << "the scroll region is left from row " << last_first;
    }
    return testing::AssertionSuccess();
}

std::string Hex(const std::string &bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex;
}

std::string From_hex(const std::string &hex) {
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
    }
    return bytes;
}

// The case that `seed` makes: a window from one column and row up, half the
// time UTF-8, and up to 30 bursts of keys, each maybe followed by a resize
// or a stop and continue, and each ended by Enter.
Case Random_case(unsigned seed) {
    std::mt19937 random(seed);
    Case steps;
    steps.push_back("window " + std::to_string(std::uniform_int_distribution<int>(1, 60)(random)) +
                    " " + std::to_string(std::uniform_int_distribution<int>(1, 220)(random)));
    if (random() % 2 == 0) {
        steps.emplace_back("screen");
    }
    if (random() % 2 == 0) {
        steps.emplace_back("utf8");
    }
    // vi's keys in a third of the runs, and history sizes that the walk must
    // follow, which Ctrl-X Ctrl-R reads again mid-walk.
    std::string settings;
    if (random() % 3 == 0) {
        settings += "set editing-mode vi\n";
    }
    if (random() % 3 == 0) {
        static const char *const SIZES[] = {"-1", "0", "1", "3", "600", "100000"};
        settings += std::string("set history-size ") + SIZES[random() % std::size(SIZES)] + "\n";
    }
    if (!settings.empty()) {
        steps.push_back("inputrc " + Hex(settings));
    }
    for (int burst = 0; burst < 30; ++burst) {
        steps.push_back("keys " + Hex(Keys(random, 40)));
        switch (random() % 6) {
        case 0:
            steps.push_back("resize " + std::to_string(random() % 61) + " " +
                            std::to_string(random() % 251));
            break;
        case 1:
            steps.push_back("stop " + std::to_string(random() % 2000));
            break;
        default:
            break;
        }
        steps.emplace_back("enter");
    }
    return steps;
}

std::string Text_of(const Case &steps) {
    std::string text;
    for (const std::string &step : steps) {
        text += step + "\n";
    }
    return text;
}

// Plays `steps` against the program, until `end` for a random case. Any
// crash, hang (no prompt within 5 s of Enter), report on standard error or
// terminal left changed is a test failure. Returns whether there was none.
bool Play_case(const Case &steps, std::chrono::steady_clock::time_point end) {
    std::vector<std::string> environment;
    unsigned rows = 24;
    unsigned columns = 80;
    for (const std::string &step : steps) {
        if (step == "utf8") {
            environment.emplace_back("LC_ALL=C.UTF-8");
        }
        std::sscanf(step.c_str(), "window %u %u", &rows, &columns);
    }
    const bool screen_asked = std::find(steps.begin(), steps.end(), "screen") != steps.end();
    Launch_options options = Person_options(environment, static_cast<unsigned short>(columns),
                                            static_cast<unsigned short>(rows));
    if (screen_asked) {
        options.arguments.clear();
    }
    // A window of one row, or narrower than readline draws in, at the start
    // gets the lines.
    const bool on_screen = screen_asked && rows >= 2 && columns >= 10;
    Work_folder work;
    for (const std::string &step : steps) {
        if (step.starts_with("inputrc ")) {
            std::ofstream(work.path + "/inputrc") << From_hex(step.substr(8));
            options.environment.back() = "INPUTRC=" + work.path + "/inputrc";
        }
    }
    Child child = Launch(options);
    // Counted, not at the end: where the prompt ends at the window's edge,
    // readline moves the cursor after it.
    EXPECT_TRUE(Read_until_count(child, on_screen ? LINE_HANDED_OVER : PROMPT_LINE, 1, PATIENCE))
        << "no first prompt";
    bool ended = false;
    for (std::size_t i = 0;
         i < steps.size() && !testing::Test::HasFailure() && std::chrono::steady_clock::now() < end;
         ++i) {
        const std::string &step = steps[i];
        unsigned first = 0;
        unsigned second = 0;
        if (step.starts_with("keys ")) {
            Send(child, From_hex(step.substr(5)));
        } else if (std::sscanf(step.c_str(), "resize %u %u", &first, &second) == 2) {
            Resize(child, static_cast<unsigned short>(first), static_cast<unsigned short>(second));
        } else if (std::sscanf(step.c_str(), "stop %u", &first) == 1) {
            kill(child.pid, SIGSTOP);
            usleep(first);
            kill(child.pid, SIGCONT);
        } else if (step == "enter") {
            // The line of the burst, then a line whose refusal is told in
            // words that no redraw of readline's can break up.
            // On the screen, which may be too small to show it, the last row
            // handed over for the line after the question's is the answer.
            const std::string &answer = on_screen ? LINE_HANDED_OVER : ANSWER;
            const std::size_t answers = Occurrences(child.output, answer) + (on_screen ? 2 : 1);
            Send(child, "\x07\x07\r\x07\x07\x05\x15" + QUESTION + "\r");
            if (!Read_until_count(child, answer, answers, std::chrono::seconds(5))) {
                // Keys may make an exit (Tab completes "e" to "exit"): the
                // run must then have ended as an exit ends it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                Read read;
                do {
                    read = Read_more(child, deadline);
                } while (read == Read::SOME);
                ended = read == Read::END;
                EXPECT_TRUE(ended) << "no answer after Enter at step " << i + 1;
                break;
            }
        }
    }
    if (!ended) {
        Send(child, "\x07\x07\x05\x15"
                    "exit\r");
    }
    EXPECT_TRUE(Same_modes(Modes_left(child), New_terminal_modes()));
    const Ending ending = Finish(child);
    // Ctrl-C twice at an empty prompt ends the program, as an interrupt,
    // wherever the two come: in one burst or in two.
    std::size_t interrupts = 0;
    for (const std::string &step : steps) {
        if (step.starts_with("keys ")) {
            const std::string keys = From_hex(step.substr(5));
            interrupts += static_cast<std::size_t>(std::count(keys.begin(), keys.end(), '\x03'));
        }
    }
    if (!(interrupts >= 2 && ending.status == 128 + SIGINT)) {
        EXPECT_EQ(ending.status, 0);
    }
    EXPECT_EQ(ending.errors, "");
    if (on_screen) {
        EXPECT_TRUE(Screen_left_as_found(child.output));
    }
    if (testing::Test::HasFailure()) {
        const std::size_t shown = std::min<std::size_t>(child.output.size(), 800);
        ADD_FAILURE() << "the terminal's last bytes: "
                      << testing::PrintToString(child.output.substr(child.output.size() - shown));
    }
    return !testing::Test::HasFailure();
}

// Reads the case in the file at `path`.
Case Case_from(const std::string &path) {
    std::ifstream file(path);
    Case steps;
    for (std::string line; std::getline(file, line);) {
        steps.push_back(line);
    }
    return steps;
}

// With RECTWORLD_KEY_CASE naming a case file, plays that case alone, as
// when a case found is cut down to what it needs.
TEST(KeyFuzzer, NoKeyWindowOrStopCrashesHangsOrLeavesTheTerminalChanged) {
    REQUIRE_EDITING();
    if (const char *path = std::getenv("RECTWORLD_KEY_CASE"); path != nullptr) {
        Play_case(Case_from(path), std::chrono::steady_clock::now() + 10 * PATIENCE);
        return;
    }
    const long seconds = Setting("RECTWORLD_KEY_FUZZ_SECONDS", 5);
    const auto seed = static_cast<unsigned>(
        Setting("RECTWORLD_KEY_FUZZ_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    std::printf("key fuzzer: seed %u for %ld s (RECTWORLD_KEY_FUZZ_SEED, "
                "RECTWORLD_KEY_FUZZ_SECONDS)\n",
                seed, seconds);
    std::fflush(stdout);
    std::mt19937 random(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long cases = 0;
    while (std::chrono::steady_clock::now() < end) {
        ++cases;
        const Case steps = Random_case(static_cast<unsigned>(random()));
        if (!Play_case(steps, end)) {
            // The case, for a file of the regression cases once it is cut short.
            char name[] = "/tmp/rectworld-key-case-XXXXXX";
            const int fd = mkstemp(name);
            const std::string text = Text_of(steps);
            if (fd >= 0 && write(fd, text.data(), text.size()) >= 0) {
                ADD_FAILURE() << "case " << cases << " of seed " << seed << " is in " << name;
            }
            close(fd);
            break;
        }
    }
    std::printf("key fuzzer: %ld cases\n", cases);
}

// Every case the fuzzer has found stays here, played as it was found.
class KeyCases : public testing::TestWithParam<std::string> {};

TEST_P(KeyCases, PlayWithoutFault) {
    REQUIRE_EDITING();
    const Case steps = Case_from(GetParam());
    ASSERT_FALSE(steps.empty()) << GetParam();
    Play_case(steps, std::chrono::steady_clock::now() + 10 * PATIENCE);
}

std::vector<std::string> Case_files() {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(RECTWORLD_KEY_CASES)) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Case_name(const testing::TestParamInfo<std::string> &info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Found, KeyCases, testing::ValuesIn(Case_files()), Case_name);

} // namespace
