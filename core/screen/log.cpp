/*
** The messages of the turns: lines taken from the records of what the program
** said, each character with its look, kept in a ring, wrapped at spaces to
** the window, and put in the grid newest lowest.
*/
#include "log.h"

#include <cstring>

void Add_text(Screen_line *line, std::string_view text, Look look) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool control = (byte < 0x20 && byte != '\t') || byte == 0x7f;
        const char shown[2] = {control        ? '^'
                               : byte == '\t' ? ' '
                                              : c,
                               static_cast<char>(byte ^ 0x40)};
        for (int at = 0; at < (control ? 2 : 1) && line->size < SCREEN_LINE_SIZE; ++at) {
            line->text[line->size] = shown[at];
            line->looks[line->size] = look;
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

namespace {

// A turn being logged: the log, its look for the record at hand, and how
// many lines it has added.
struct Turn_logged {
    Screen_log *log;
    Look look;
    int lines;
};

} // namespace

// Logs `piece`, one line of a record, unless it is blank.
static void Log_piece(void *context, std::string_view piece) {
    auto *turn = static_cast<Turn_logged *>(context);
    if (piece.find_first_not_of(' ') == std::string_view::npos) {
        return;
    }
    Screen_line taken;
    taken.size = 0;
    Add_text(&taken, piece, turn->look);
    *New_log_line(turn->log) = taken;
    ++turn->lines;
}

void Log_turn(Screen_log *log, const Screen_line *command, const Said_kept &said, bool colours,
              int help_columns) {
    Turn_logged turn{log, LOOK_PLAIN, 0};
    if (command != nullptr) {
        *New_log_line(log) = *command;
        ++turn.lines;
    }
    for (int at = 0; at < said.count; ++at) {
        const Message_kind kind = said.items[at].kind;
        const std::string_view text = Kept_text(said, at);
        turn.look = colours ? Message_look(kind) : LOOK_PLAIN;
        if (kind == HELP_MESSAGE) {
            Wrap_help(text.data(), help_columns, Log_piece, &turn);
            continue;
        }
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            end = end == std::string_view::npos ? text.size() : end;
            Log_piece(&turn, text.substr(start, end - start));
            start = end + 1;
        }
    }
    if (turn.lines > 0) {
        log->last_turn = turn.lines < log->count ? turn.lines : log->count;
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
