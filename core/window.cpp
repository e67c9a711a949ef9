/*
** The window's size, as the terminal reports it.
*/
#include "window.h"

#include <sys/ioctl.h>

Window Window_size(int fd) {
    winsize window{};
    if (ioctl(fd, TIOCGWINSZ, &window) != 0) {
        return Window{0, 0};
    }
    return Window{window.ws_row, window.ws_col};
}
