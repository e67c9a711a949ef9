/*
** The messages of the turns: lines taken from what the program printed, each
** character with its look, kept in a ring, wrapped at spaces to the window,
** and put in the grid newest lowest.
*/
#include "log.h"

#include <cstring>
#include <string_view>

// Adds the line [text, end) to `line` after what it holds, each character
// in the look that the attributes before it give; other escapes and control
// characters are dropped, a tab is a space.
void Add_to_line(Screen_line *line, const char *text, const char *end, Look *look) {
    while (text < end) {
        const auto byte = static_cast<unsigned char>(*text);
        if (byte == 0x1b && end - text > 1 && text[1] == '[') {
            const char *parameters = text + 2;
            const char *final = parameters;
            while (final < end && (*final < 0x40 || *final > 0x7e)) {
                ++final;
            }
            if (final < end && *final == 'm') {
                *look = Look_of_parameters(
                    std::string_view(parameters, static_cast<std::size_t>(final - parameters)));
            }
            text = final < end ? final + 1 : end;
            continue;
        }
        ++text;
        if (byte < 0x20 && byte != '\t') {
            continue;
        }
        if (line->size < SCREEN_LINE_SIZE) {
            line->text[line->size] = byte == '\t' ? ' ' : static_cast<char>(byte);
            line->looks[line->size] = *look;
            ++line->size;
        }
    }
}

// Where in the ring the line `back` lines before the newest is.
static int Place_back(const Screen_log *log, int back) {
    return (log->newest - back + SCREEN_LOG_LINES) % SCREEN_LOG_LINES;
}

Screen_line *Log_back(Screen_log *log, int back) {
    return &log->lines[Place_back(log, back)];
}

Screen_line *New_log_line(Screen_log *log) {
    log->newest = (log->newest + 1) % SCREEN_LOG_LINES;
    if (log->count < SCREEN_LOG_LINES) {
        ++log->count;
    }
    Screen_line *line = Log_back(log, 0);
    line->size = 0;
    return line;
}

void Log_turn(Screen_log *log, const Screen_line *command, const char *said, std::size_t size) {
    int lines = 0;
    if (command != nullptr) {
        *New_log_line(log) = *command;
        ++lines;
    }
    Look look = LOOK_PLAIN;
    const char *text = said;
    const char *end = said + size;
    while (text < end) {
        const char *line_end = static_cast<const char *>(
            std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        if (line_end == nullptr) {
            line_end = end;
        }
        Screen_line taken;
        taken.size = 0;
        Add_to_line(&taken, text, line_end, &look);
        bool blank = true;
        for (int at = 0; at < taken.size; ++at) {
            blank = blank && taken.text[at] == ' ';
        }
        if (!blank) {
            *New_log_line(log) = taken;
            ++lines;
        }
        text = line_end + 1;
    }
    if (lines > 0) {
        log->last_turn = lines < log->count ? lines : log->count;
    }
}

// Where the row of `line` that starts at `start` ends at `columns`: at the
// last space that lets it fit, or at the edge for a word longer than a row.
// Sets *next to where the row after it starts.
static int Row_end(const Screen_line *line, int start, int columns, int *next) {
    if (line->size - start <= columns) {
        *next = line->size;
        return line->size;
    }
    for (int at = start + columns; at > start; --at) {
        if (line->text[at] == ' ') {
            *next = at + 1;
            return at;
        }
    }
    *next = start + columns;
    return start + columns;
}

int Line_rows(const Screen_line *line, int columns) {
    int rows = 1;
    for (int start = 0, next = 0; Row_end(line, start, columns, &next) < line->size; ++rows) {
        start = next;
    }
    return rows;
}

void Put_line_rows(Grid *grid, int row, const Screen_line *line, int first, int count, bool dim) {
    int start = 0;
    for (int piece = 0; piece < first + count && start < line->size; ++piece) {
        int next = 0;
        const int end = Row_end(line, start, grid->columns, &next);
        if (piece >= first) {
            Put_cells(grid, row++, 0, line->text + start, dim ? nullptr : line->looks + start,
                      static_cast<std::size_t>(end - start), LOOK_DIM);
        }
        start = next;
    }
}

int Log_rows(const Screen_log *log, int lines, int columns) {
    int rows = 0;
    for (int back = 0; back < lines; ++back) {
        rows += Line_rows(&log->lines[Place_back(log, back)], columns);
    }
    return rows;
}

void Put_log(Grid *grid, Screen_log *log, int top, int end) {
    const int columns = grid->columns;
    if (Log_rows(log, log->last_turn, columns) > end - top) {
        // The last turn alone needs more rows than there are: it shows from
        // its first line, the command's echo, cut at the bottom.
        for (int back = log->last_turn - 1, row = top; back >= 0 && row < end; --back) {
            const Screen_line *line = Log_back(log, back);
            const int rows = Line_rows(line, columns);
            Put_line_rows(grid, row, line, 0, rows < end - row ? rows : end - row, false);
            row += rows;
        }
        return;
    }
    // Bottom up, newest lowest, cut at the top.
    int row = end;
    for (int back = 0; back < log->count && row > top; ++back) {
        const Screen_line *line = Log_back(log, back);
        const int rows = Line_rows(line, columns);
        const int first = row - rows < top ? rows - (row - top) : 0;
        row -= rows;
        Put_line_rows(grid, row < top ? top : row, line, first, rows - first,
                      back >= log->last_turn);
    }
}
