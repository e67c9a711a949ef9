/*
** Writes a deterministic workload for rectworld: N commands (creations,
** moves and deletions in a busy world, with some refusals), then "exit".
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A fixed linear congruential generator, so that the same N gives the same file everywhere.
struct Generator {
    std::uint64_t state;
};

int Draw(Generator *g, int low, int high) {
    g->state = g->state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>((g->state >> 33) % span);
}

} // namespace

int main(int argc, char **argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    Generator g{42};
    for (long i = 0; i < count; ++i) {
        const int kind = Draw(&g, 1, 100);
        // Rectangles rest near the floor, so points low in the world find one most often.
        const int x = Draw(&g, 1, 80);
        const int y = Draw(&g, 1, 4);
        // Every draw is a statement of its own: the order in which a call's
        // arguments are evaluated is the compiler's choice, and the file
        // must be the same bytes whichever compiler built the generator.
        if (kind <= 40) {
            const int cx = Draw(&g, 1, 78);
            const int cy = Draw(&g, 1, 23);
            const int l = Draw(&g, 3, 9);
            const int h = Draw(&g, 3, 6);
            std::printf("create %d,%d+%d,%d\n", cx, cy, l, h);
        } else if (kind <= 55) {
            const int p = Draw(&g, 1, 12);
            std::printf("moveright %d,%d+%d\n", x, y, p);
        } else if (kind <= 70) {
            const int p = Draw(&g, 1, 12);
            std::printf("moveleft %d,%d+%d\n", x, y, p);
        } else if (kind <= 95) {
            std::printf("delete %d,%d\n", x, y);
        } else if (kind <= 97) {
            const int size = Draw(&g, 0, 99);
            std::printf("create %d,%d+%d\n", x, y, size); // refused by the reader
        } else {
            std::printf("Moveup %d,%d+1\n", x, y); // not a command
        }
    }
    std::printf("exit\n");
    return 0;
}
