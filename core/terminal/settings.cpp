/*
** The user's readline settings, read safely: only regular files, never a
** file inside itself, no line too long to be a setting, and no macro that
** would type without end.
*/
#include "editor.h"

#include "allocation.h"
#include "white_space.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// How many keys a macro may type, itself and the macros it types, before
// it is a loop.
static constexpr int MACRO_KEYS = 4096;

// ---- The user's settings ----

int Do_nothing(int, int) {
    return 0;
}

// The file readline would read the user's settings from.
static const char *User_settings_path(char *room, std::size_t size) {
    const char *given = std::getenv("INPUTRC");
    if (given != nullptr && *given != '\0') {
        return given;
    }
    const char *home = std::getenv("HOME");
    if (home != nullptr &&
        std::snprintf(room, size, "%s/.inputrc", home) < static_cast<int>(size) &&
        access(room, R_OK) == 0) {
        return room;
    }
    return "/etc/inputrc";
}

// Opens `path` for reading when it is a regular file, with what identifies
// it in *identity; returns its descriptor, or -1. A FIFO or a terminal would
// make the program wait, a folder fail.
static int Open_regular_file(const char *path, struct stat *identity) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, identity) != 0 || !S_ISREG(identity->st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads the file at `fd` to its end; returns it, NUL-terminated and the
// caller's to Release, or null when it cannot be read or had. `size` is
// what the file held when it was opened; it may have grown since.
static char *Read_whole(int fd, std::size_t size) {
    std::size_t room = size + 1;
    std::size_t got_so_far = 0;
    char *text = static_cast<char *>(Allocate(room));
    while (text != nullptr) {
        if (got_so_far + 1 == room) {
            char *grown = static_cast<char *>(Reallocate(text, 2 * room));
            if (grown == nullptr) {
                break;
            }
            text = grown;
            room *= 2;
        }
        const ssize_t got = read(fd, text + got_so_far, room - 1 - got_so_far);
        if (got > 0) {
            got_so_far += static_cast<std::size_t>(got);
        } else if (got == 0) {
            text[got_so_far] = '\0';
            return text;
        } else if (errno != EINTR) {
            break;
        }
    }
    Release(text);
    return nullptr;
}

// The files being read, outermost first, so that one that includes itself
// is not read again inside itself.
struct Including {
    dev_t device;
    ino_t inode;
    const Including *outer;
};

static void Read_settings(const char *path, const Including *outer, int depth);

// `$include FILE`, as readline takes it: the name ends at the first blank,
// and ~/ stands for the home folder.
static void Include(char *arguments, const Including *outer, int depth) {
    while (Is_space(static_cast<unsigned char>(*arguments))) {
        ++arguments;
    }
    char *end = arguments;
    while (*end != '\0' && !Is_space(static_cast<unsigned char>(*end))) {
        ++end;
    }
    *end = '\0';
    char path[4096];
    const char *home = std::getenv("HOME");
    if (arguments[0] == '~' && arguments[1] == '/' && home != nullptr) {
        if (std::snprintf(path, sizeof path, "%s%s", home, arguments + 1) >=
            static_cast<int>(sizeof path)) {
            return;
        }
        arguments = path;
    }
    Read_settings(arguments, outer, depth + 1);
}

// The longest line of settings that is read; no setting needs as much.
static constexpr std::size_t LONGEST_SETTING = 4096;

// Shows `text` on a line of its own, unless *told says it has been shown.
void Tell_once(bool *told, const char *text) {
    if (*told) {
        return;
    }
    *told = true;
    if (noted.editing_now != 0) {
        Show_under_the_line(text, false);
    } else {
        // Before anything else the program prints; a screen shows it again
        // among its messages.
        editor.session.told_at_the_opening = text;
        std::fputs(text, rl_outstream);
        std::fputs("\n", rl_outstream);
    }
}

// Reads the settings at `path` line by line, as readline does, except that
// only a regular file is read, a file is never read inside itself, and a
// line too long to be a setting is not read.
static void Read_settings(const char *path, const Including *outer, int depth) {
    if (depth > INCLUDE_DEPTH) {
        return;
    }
    struct stat identity {};
    const int fd = Open_regular_file(path, &identity);
    if (fd < 0) {
        return;
    }
    for (const Including *file = outer; file != nullptr; file = file->outer) {
        if (file->device == identity.st_dev && file->inode == identity.st_ino) {
            close(fd);
            return;
        }
    }
    char *text = Read_whole(fd, static_cast<std::size_t>(identity.st_size));
    close(fd);
    if (text == nullptr) {
        return;
    }
    const Including here{identity.st_dev, identity.st_ino, outer};
    for (char *line = text; *line != '\0';) {
        char *end = std::strchr(line, '\n');
        char *next = end != nullptr ? end + 1 : line + std::strlen(line);
        if (end != nullptr) {
            *end = '\0';
        }
        if (std::strlen(line) > LONGEST_SETTING) {
            // readline would echo such a line whole in its complaint.
            Tell_once(&editor.session.told_of_a_long_line,
                      "(a line of more than 4096 bytes in the readline "
                      "settings is not read)");
            line = next;
            continue;
        }
        while (Is_space(static_cast<unsigned char>(*line))) {
            ++line;
        }
        if (strncasecmp(line, "$include", 8) == 0 &&
            (line[8] == '\0' || Is_space(static_cast<unsigned char>(line[8])))) {
            Include(line + 8, &here, depth);
        } else if (*line != '\0' && *line != '#') {
            rl_parse_and_bind(line);
        }
        line = next;
    }
    Release(text);
}

// The keymap that the prefix `key` of `map` leads to.
Keymap Keymap_below(Keymap map, int key) {
    return reinterpret_cast<Keymap>(map[key].function);
}

// Whether the keys `macro` types, read as `top` reads them, type macros
// without end (one that types its own key, or two that type each other's).
static bool Types_without_end(Keymap top, const char *macro, int *keys_left) {
    Keymap map = top;
    for (const char *c = macro; *c != '\0'; ++c) {
        if (--*keys_left < 0) {
            return true;
        }
        const auto key = static_cast<unsigned char>(*c);
        if (map[key].type == ISKMAP) {
            map = Keymap_below(map, key);
            continue;
        }
        if (map[key].type == ISMACR &&
            Types_without_end(top, reinterpret_cast<const char *>(map[key].function), keys_left)) {
            return true;
        }
        map = top;
    }
    return false;
}

// Unbinds, in `map` and the maps below it, every macro that would type
// without end. A key of `top` gets back what it did before the user's
// settings (`before`, a copy of `top` then), any other does nothing.
static void Unbind_endless_macros(Keymap top, Keymap map, Keymap before, int depth) {
    for (int key = 0; key < KEYMAP_SIZE; ++key) {
        KEYMAP_ENTRY &entry = map[key];
        if (entry.type == ISKMAP && depth < INCLUDE_DEPTH) {
            Unbind_endless_macros(top, Keymap_below(map, key), nullptr, depth + 1);
        } else if (entry.type == ISMACR) {
            int keys_left = MACRO_KEYS;
            if (Types_without_end(top, reinterpret_cast<const char *>(entry.function),
                                  &keys_left)) {
                // readline keeps a macro's text where a command's function
                // would be, and frees it with free().
                void *text;
                std::memcpy(&text, &entry.function, sizeof text);
                std::free(text);
                const bool known = before != nullptr && before[key].type != ISMACR;
                entry.type = known ? before[key].type : ISFUNC;
                entry.function = known ? before[key].function : Do_nothing;
            }
        }
    }
}

// Reads the user's settings file (and what it includes) on top of the
// keymaps as they are, then unbinds the macros that would type without end.
void Read_user_files() {
    Keymap before[std::size(TOP_KEYMAPS)];
    for (std::size_t i = 0; i < std::size(TOP_KEYMAPS); ++i) {
        before[i] = rl_copy_keymap(rl_get_keymap_by_name(TOP_KEYMAPS[i]));
    }
    char room[4096];
    Read_settings(User_settings_path(room, sizeof room), nullptr, 0);
    for (std::size_t i = 0; i < std::size(TOP_KEYMAPS); ++i) {
        const Keymap top = rl_get_keymap_by_name(TOP_KEYMAPS[i]);
        Unbind_endless_macros(top, top, before[i], 0);
        // A copy shares what its keys lead to, so only the copy itself goes.
        std::free(before[i]);
    }
}

// readline reads the user's settings itself as it starts; it is made to
// read an empty file instead, and the program reads them as above.
void Initialize_readline() {
    const char *given = std::getenv("INPUTRC");
    char saved[4096];
    const bool was_given =
        given != nullptr && std::snprintf(saved, sizeof saved, "%s", given) < int{sizeof saved};
    setenv("INPUTRC", "/dev/null", 1);
    rl_initialize();
    if (was_given) {
        setenv("INPUTRC", saved, 1);
    } else {
        unsetenv("INPUTRC");
    }
}
