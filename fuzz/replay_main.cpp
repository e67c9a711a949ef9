/*
** A main for a fuzz target without libFuzzer: runs every file it is given,
** and every file in every folder it is given, through the target once.
*/
#include "fuzz_target.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// Runs the file at `path` through the target; returns false when it cannot be read.
static bool Replay(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    if (!file.good() && !file.eof()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    return true;
}

int main(int argc, char **argv) {
    long replayed = 0;
    bool readable = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        std::error_code error;
        if (!std::filesystem::is_directory(given, error)) {
            readable = Replay(given) && readable;
            ++replayed;
            continue;
        }
        for (const auto &entry : std::filesystem::directory_iterator(given, error)) {
            if (entry.is_regular_file()) {
                readable = Replay(entry.path()) && readable;
                ++replayed;
            }
        }
        if (error) {
            std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
            readable = false;
        }
    }
    // Their output is the target's business; a count on standard error says what ran.
    std::fprintf(stderr, "replayed %ld inputs\n", replayed);
    return readable && replayed > 0 ? 0 : 1;
}
