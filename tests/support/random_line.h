/*
** Random command lines for the tests that play many: mostly well-formed
** commands, near the world's edges and its rectangles, and some broken ones
** (blank, help and exit among them).
*/
#pragma once

#include <iterator>
#include <random>
#include <string>

// A line the generator makes: mostly well-formed commands, near the world's
// edges and its rectangles, and some broken ones.
inline std::string Random_line(std::mt19937 &random) {
    auto number = [&](int low, int high) {
        return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
    };
    static const char *const BROKEN[] = {
        "",
        "   ",
        "help",
        "exit",
        "creat 1,1+3,3",
        "create",
        "create 1,",
        "create 1,1",
        "delete 1,1",
        "moveright 1,1",
        "CREATE 2,2+3,3",
        "delete a,b",
        "create 1,1+3,3 extra",
        "moveleft 1,1+0",
        "moveright 5,5+100",
        "create 1,1++3,3",
    };
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
    case 1:
        return "create " + number(0, 82) + "," + number(0, 27) + "+" + number(2, 20) + "," +
               number(2, 8);
    case 2:
        return "moveright " + number(1, 80) + "," + number(1, 12) + "+" + number(1, 60);
    case 3:
        return "moveleft " + number(1, 80) + "," + number(1, 12) + "+" + number(1, 60);
    case 4:
        return "delete " + number(1, 80) + "," + number(1, 12);
    default:
        return BROKEN[std::uniform_int_distribution<std::size_t>(0, std::size(BROKEN) - 1)(random)];
    }
}
