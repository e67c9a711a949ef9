/*
** Standard output: a block for the texts, a list of the pieces to send in
** order (runs of the block, and kept bytes such as an unchanged picture, sent
** from where they lie), and the one writev that sends them.
*/
#include "output.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

static constexpr std::size_t BLOCK_SIZE = 1 << 16;
// The most that one send carries. Into a pipe, a socket or a terminal, a
// pipe's room: a larger write into a pipe leaves the writer waiting on the
// reader, and both run slower. Into a file or another device, with no reader
// to wait on, much more: each write costs the system more than its bytes do.
static constexpr std::size_t STREAM_SEND_SIZE = 1 << 16;
static constexpr std::size_t FILE_SEND_SIZE = 1 << 20;
// Within the system's IOV_MAX (1024), and more than a send's worth of
// pictures with their prompts and messages between them.
static constexpr int MOST_PIECES = 1000;
static_assert(MOST_PIECES <= IOV_MAX);

static struct {
    char block[BLOCK_SIZE];
    std::size_t used;      // bytes of the block put since the last send
    std::size_t waiting;   // bytes of all the pieces waiting to be sent
    std::size_t send_size; // the most a send carries, once known
    iovec pieces[MOST_PIECES];
    int count;           // pieces waiting to be sent
    std::uint64_t sends; // sends done; a kept piece's ticket is the send that carries it
    int error;           // errno of the first write that failed, else 0
} out;

// Writes `count` pieces whole, again after an interrupted or partial write.
// Returns 0, or errno of the write that failed.
static int Write_pieces(iovec *pieces, int count) {
    while (count > 0) {
        const ssize_t written = writev(STDOUT_FILENO, pieces, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno != 0 ? errno : EIO;
        }
        auto left = static_cast<std::size_t>(written);
        while (count > 0 && left >= pieces->iov_len) {
            left -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char *>(pieces->iov_base) + left;
            pieces->iov_len -= left;
        }
    }
    return 0;
}

int Send_output() {
    if (out.count > 0 && out.error == 0) {
        out.error = Write_pieces(out.pieces, out.count);
    }
    out.used = 0;
    out.waiting = 0;
    out.count = 0;
    ++out.sends;
    return out.error;
}

// Chooses the send's size for what standard output is, the first time.
static void Choose_send_size() {
    struct stat status {};
    const bool known = fstat(STDOUT_FILENO, &status) == 0;
    const bool file = known && S_ISREG(status.st_mode);
    const bool device = known && S_ISCHR(status.st_mode) && isatty(STDOUT_FILENO) == 0;
    out.send_size = file || device ? FILE_SEND_SIZE : STREAM_SEND_SIZE;
}

// Whether the send being gathered has room for `size` more bytes.
static bool Send_has_room(std::size_t size) {
    if (out.send_size == 0) {
        Choose_send_size();
    }
    return out.waiting + size <= out.send_size;
}

// Copies what is put into the block, sent first where it lacks the room.
static void Into_the_block(const char *bytes, std::size_t size) {
    if (size > BLOCK_SIZE - out.used || !Send_has_room(size)) {
        Send_output();
        if (size > BLOCK_SIZE) {
            iovec whole = {const_cast<char *>(bytes), size};
            if (out.error == 0) {
                out.error = Write_pieces(&whole, 1);
            }
            return;
        }
    }
    char *at = out.block + out.used;
    iovec *last = out.count > 0 ? &out.pieces[out.count - 1] : nullptr;
    const bool extends_last =
        last != nullptr && static_cast<char *>(last->iov_base) + last->iov_len == at;
    if (!extends_last && out.count == MOST_PIECES) {
        Send_output();
        at = out.block;
    }
    std::memcpy(at, bytes, size);
    out.used += size;
    out.waiting += size;
    if (extends_last) {
        last->iov_len += size;
    } else {
        out.pieces[out.count++] = iovec{at, size};
    }
}

void Put_output(const char *bytes, std::size_t size) {
    if (size > 0) {
        Into_the_block(bytes, size);
    }
}

void Put_text(const char *text) {
    Put_output(text, std::strlen(text));
}

std::uint64_t Put_kept(const char *bytes, std::size_t size) {
    if (out.count == MOST_PIECES || !Send_has_room(size)) {
        Send_output();
    }
    out.pieces[out.count++] = iovec{const_cast<char *>(bytes), size};
    out.waiting += size;
    return out.sends + 1;
}

bool Output_sent(std::uint64_t ticket) {
    return out.sends >= ticket;
}

int Output_error() {
    return out.error;
}
