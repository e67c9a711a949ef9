/*
** The README's sessions against the fixed-clock build: every ```text block
** types the commands its prompt lines show, and every run of its lines
** between "..." lines stands, in order, in what a terminal would show.
*/
#include "expected_texts.h"
#include "launcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of each ```text block of the README.
std::vector<std::vector<std::string>> Sessions() {
    std::vector<std::vector<std::string>> sessions;
    std::istringstream readme(Read_file(RECTWORLD_README));
    bool inside = false;
    for (std::string line; std::getline(readme, line);) {
        if (!inside && line == "```text") {
            inside = true;
            sessions.emplace_back();
        } else if (inside && line == "```") {
            inside = false;
        } else if (inside) {
            sessions.back().push_back(line);
        }
    }
    return sessions;
}

// What a terminal shows of the run: each prompt followed by the command
// typed after it.
std::string Transcript(const std::string &output, const std::vector<std::string> &commands) {
    std::string transcript;
    std::size_t from = 0;
    for (const std::string &command : commands) {
        const std::size_t at = output.find(PROMPT_LAST_LINE, from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "fewer prompts than commands";
            break;
        }
        const std::size_t after = at + PROMPT_LAST_LINE.size();
        transcript += output.substr(from, after - from) + command + "\n";
        from = after;
    }
    return transcript + output.substr(from);
}

TEST(Readme, EverySessionShowsWhatTheProgramPrints) {
    const auto sessions = Sessions();
    EXPECT_GE(sessions.size(), 3u) << "the README's sessions are gone";
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const std::vector<std::string> &lines = sessions[s];
        std::vector<std::string> commands;
        for (const std::string &line : lines) {
            if (line.starts_with(PROMPT_LAST_LINE)) {
                commands.push_back(line.substr(PROMPT_LAST_LINE.size()));
            }
        }
        ASSERT_FALSE(commands.empty()) << "session " << s + 1 << " types no command";
        std::string input;
        for (const std::string &command : commands) {
            input += command + "\n";
        }
        Launch_options options;
        options.program = RECTWORLD_FIXED_CLOCK_PROGRAM;
        const Ran ran = Run_to_end(options, input);
        EXPECT_EQ(ran.status, 0) << "session " << s + 1;
        const std::string transcript = Transcript(ran.output, commands);
        // Each run of lines between "..." lines, found in order.
        std::size_t from = 0;
        std::string run;
        for (std::size_t i = 0; i <= lines.size(); ++i) {
            if (i < lines.size() && lines[i] != "...") {
                run += lines[i] + "\n";
                continue;
            }
            if (run.find_first_not_of(" \n") != std::string::npos) {
                const std::size_t at = transcript.find(run, from);
                ASSERT_NE(at, std::string::npos)
                    << "session " << s + 1 << " shows what the program does not print:\n"
                    << run;
                from = at + run.size();
            }
            run.clear();
        }
    }
}

} // namespace
