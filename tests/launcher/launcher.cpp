/*
** The launcher: fork and exec with the child's streams laid out as asked,
** a pseudo-terminal from openpty where one is wanted, and reads with a deadline.
*/
#include "launcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Puts `fd` in the child's place `target`, or closes that place for -1.
void Place(int fd, int target) {
    // A negative descriptor is what Launch's stream choice yields for a CLOSED stream, so the
    // program starts with that place shut, not with the test's own stream in it.
    if (fd < 0) {
        close(target);
    } else if (fd != target) {
        // The copy dup2 makes does not carry close-on-exec, so it stays open through execv while
        // the original closes there.
        dup2(fd, target);
    }
}

} // namespace

// Makes the streams, forks, lays the streams out in the child and keeps the other ends in the
// parent. The caller ends each launched child with Finish, which closes what is left and reaps the
// process.
Child Launch(const Launch_options &options) {
    // A write to a child that has closed its input fails with EPIPE, and
    // does not kill the test; each child sets its own SIGPIPE below.
    std::signal(SIGPIPE, SIG_IGN);
    Child child;
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int errors[2] = {-1, -1};
    int master = -1;
    int slave = -1;
    // One terminal serves both directions, so input and output set to TERMINAL share the same
    // master and slave.
    const bool terminal = options.input == Stream::TERMINAL || options.output == Stream::TERMINAL;
    // Standard error is always a pipe. Each later step runs only while `made` holds, so errno
    // still belongs to the first failure when the message below prints it.
    bool made = pipe2(errors, O_CLOEXEC) == 0;
    if (options.input == Stream::PIPE) {
        made = made && pipe2(in, O_CLOEXEC) == 0;
    }
    if (options.output == Stream::PIPE) {
        made = made && pipe2(out, O_CLOEXEC) == 0;
    }
    if (terminal) {
        winsize window{options.rows, options.columns, 0, 0};
        made = made && openpty(&master, &slave, nullptr, nullptr, &window) == 0;
        if (made) {
            // If the child kept a copy of the master across exec, closing the parent's would not
            // hang the terminal up.
            fcntl(master, F_SETFD, FD_CLOEXEC);
            fcntl(slave, F_SETFD, FD_CLOEXEC);
            if (options.raw_terminal) {
                // Set before the fork, so the program never sees the terminal in its default
                // modes, with echo, line editing and signal characters.
                termios modes{};
                tcgetattr(slave, &modes);
                cfmakeraw(&modes);
                tcsetattr(slave, TCSANOW, &modes);
            }
        }
    }
    if (!made) {
        ADD_FAILURE() << "cannot make the child's streams: " << std::strerror(errno);
        return child;
    }
    auto stream = [&](Stream kind, int pipe_end, int given) {
        switch (kind) {
        case Stream::PIPE:
            return pipe_end;
        case Stream::TERMINAL:
            return slave;
        case Stream::GIVEN:
            return given;
        case Stream::CLOSED:
            break;
        }
        return -1;
    };
    const int child_in = stream(options.input, in[0], options.input_fd);
    const int child_out = stream(options.output, out[1], options.output_fd);
    child.pid = fork();
    if (child.pid == 0) {
        if (terminal) {
            // A session of its own, with the terminal as its controlling
            // one: signals from the terminal reach it and only it.
            setsid();
            // Only a session leader without a controlling terminal can take one, so setsid has to
            // come first.
            ioctl(slave, TIOCSCTTY, 0);
        }
        // Ignored signals stay ignored across exec; without this the program would inherit the
        // SIG_IGN set for the test above.
        std::signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        std::signal(SIGHUP, options.ignore_sighup ? SIG_IGN : SIG_DFL);
        for (const std::string &variable : options.environment) {
            // An entry with '=' sets a variable, one without removes it. For "RECTWORLD_FAIL_AT=3"
            // `equals` is 17: the first 17 characters are the name and "3" is the value, replacing
            // any inherited one.
            const std::size_t equals = variable.find('=');
            if (equals == std::string::npos) {
                unsetenv(variable.c_str());
            } else {
                setenv(variable.substr(0, equals).c_str(), variable.c_str() + equals + 1, 1);
            }
        }
        // Moved out of the way first, so that placing one cannot close another.
        const int moved_in = child_in < 0 ? -1 : fcntl(child_in, F_DUPFD_CLOEXEC, 10);
        const int moved_out = child_out < 0 ? -1 : fcntl(child_out, F_DUPFD_CLOEXEC, 10);
        dup2(errors[1], 2);
        Place(moved_in, 0);
        Place(moved_out, 1);
        // The pointers borrow the strings in `options`, which live on in the child's copy of
        // memory until execv replaces it.
        std::vector<char *> argv{const_cast<char *>(options.program)};
        for (const std::string &argument : options.arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(options.program, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, which exit would run and write a second time.
        _exit(127);
    }
    // The parent gives up its copy of every end the child uses; a pipe reports its end only when
    // the last write end is closed, so Finish would otherwise wait until its deadline.
    close(errors[1]);
    child.errors = errors[0];
    if (in[0] >= 0) {
        close(in[0]);
        child.to_child = in[1];
    }
    if (out[1] >= 0) {
        close(out[1]);
        child.from_child = out[0];
    }
    if (terminal) {
        close(slave);
        // `to_child` and `from_child` may now be the same descriptor as `terminal`, which is why
        // Hang_up and Finish compare them before acting.
        child.terminal = master;
        if (options.input == Stream::TERMINAL) {
            child.to_child = master;
        }
        if (options.output == Stream::TERMINAL) {
            child.from_child = master;
        }
    }
    return child;
}

// Writes all of `text`, going on after partial writes. The assertion needs a function that returns
// void, so a failure is recorded in the test and not returned.
void Send(Child &child, const std::string &text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(child.to_child, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A child that has closed its input (one that answered at once and
        // ended, say) reads no more: the rest is dropped, and what the child
        // did is for the test to check.
        if (n < 0 && errno == EPIPE) {
            return;
        }
        ASSERT_GT(n, 0) << std::strerror(errno);
        sent += static_cast<std::size_t>(n);
    }
}

// Reads once from `fd` into `into` when it is ready before `deadline`.
static Read Read_from(int fd, std::string &into, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // Once the deadline has passed this gives TIMEOUT without looking, even if bytes are waiting.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return Read::TIMEOUT;
    }
    char buffer[65536];
    ssize_t n;
    do {
        n = read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    // A terminal's master reads EIO once no process holds the slave.
    if (n <= 0) {
        return Read::END;
    }
    into.append(buffer, static_cast<std::size_t>(n));
    return Read::SOME;
}

Read Read_more(Child &child, std::chrono::steady_clock::time_point deadline) {
    return Read_from(child.from_child, child.output, deadline);
}

// Checks all the output gathered since launch, so an ending that is already there returns at once.
// One deadline covers all the reads together; it does not start again with each chunk.
bool Read_until(Child &child, const std::string &ending, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto ends_well = [&] { return child.output.ends_with(ending); };
    while (!ends_well()) {
        if (Read_more(child, deadline) != Read::SOME) {
            return ends_well();
        }
    }
    return true;
}

// Counts occurrences that do not overlap: "aa" in "aaaa" is found at 0 and 2, giving 2. `text`
// must not be empty, or the search would never move on.
std::size_t Occurrences(const std::string &in, const std::string &text) {
    std::size_t count = 0;
    for (std::size_t at = in.find(text); at != std::string::npos;
         at = in.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// `count` is a total over the child's whole output, not the number still to come after this call.
bool Read_until_count(Child &child, const std::string &text, std::size_t count,
                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Occurrences(child.output, text) < count) {
        if (Read_more(child, deadline) != Read::SOME) {
            return Occurrences(child.output, text) >= count;
        }
    }
    return true;
}

// Closing the master hangs up the child's terminal. Streams that shared the descriptor are set to
// -1 first, so that Finish does not use a closed number; a stream on a pipe stays open.
void Hang_up(Child &child) {
    if (child.to_child == child.terminal) {
        child.to_child = -1;
    }
    if (child.from_child == child.terminal) {
        child.from_child = -1;
    }
    close(child.terminal);
    child.terminal = -1;
}

void Resize(const Child &child, unsigned short rows, unsigned short columns) {
    winsize window{rows, columns, 0, 0};
    ioctl(child.terminal, TIOCSWINSZ, &window);
}

// Ends the child's input, drains its streams, then reaps it. The order matters: a child blocked on
// a full pipe would never exit if it were waited for first.
Ending Finish(Child &child) {
    Ending ending;
    // Closing a pipe shows the child the end of its input. A terminal stays open here, so a child
    // reading from one has to end for another reason.
    if (child.to_child >= 0 && child.to_child != child.terminal) {
        close(child.to_child);
    }
    child.to_child = -1;
    // Both streams are read to their end together, so that neither can
    // fill up and hold the child; a child that never ends is killed.
    const auto deadline = std::chrono::steady_clock::now() + 3 * PATIENCE;
    bool output_open = child.from_child >= 0;
    bool errors_open = true;
    while (output_open || errors_open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // poll skips an entry whose descriptor is -1 and leaves its `revents` 0, so a stream that
        // has ended drops out while the other is still read.
        pollfd ready[2] = {{output_open ? child.from_child : -1, POLLIN, 0},
                           {errors_open ? child.errors : -1, POLLIN, 0}};
        if (left.count() <= 0 || poll(ready, 2, static_cast<int>(left.count())) <= 0) {
            // The wait is described before the kill, while the process still exists to be
            // inspected.
            ADD_FAILURE() << "the child did not end: killed. It " << Where_it_waits(child.pid);
            kill(child.pid, SIGKILL);
            break;
        }
        // Any event counts, not just POLLIN: a closed pipe may report only a hang-up, and the read
        // is what turns that into END.
        if (output_open && ready[0].revents != 0) {
            output_open = Read_from(child.from_child, child.output, deadline) == Read::SOME;
        }
        if (errors_open && ready[1].revents != 0) {
            errors_open = Read_from(child.errors, ending.errors, deadline) == Read::SOME;
        }
    }
    for (const int fd : {child.from_child, child.errors, child.terminal}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    child.from_child = child.errors = child.terminal = -1;
    int status = 0;
    rusage usage{};
    if (wait4(child.pid, &status, 0, &usage) == child.pid) {
        // Death by a signal is given the way a shell gives it: SIGTERM, 15, becomes 143, and the
        // SIGKILL above, 9, becomes 137.
        ending.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                        : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                              : -1;
        ending.peak_kib = usage.ru_maxrss;
    }
    return ending;
}

// Returns a descriptor on an unnamed temporary file holding `text` `count` times, placed at its
// start. The caller closes it.
int Text_file(const std::string &text, int count) {
    std::FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    for (int i = 0; i < count; ++i) {
        std::fwrite(text.data(), 1, text.size(), file);
    }
    std::fflush(file);
    // The duplicate outlives fclose and keeps the file alive. It shares the file offset, which
    // writing left at the end, hence the rewind below.
    const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Input comes from a file, so all of it is there before the child starts and nothing has to be
// written while output is read. `options` is a copy, so the caller's input setting is untouched.
Ran Run_to_end(Launch_options options, const std::string &input) {
    const int fd = Text_file(input);
    options.input = Stream::GIVEN;
    options.input_fd = fd;
    Child child = Launch(options);
    const Ending ending = Finish(child);
    close(fd);
    return Ran{ending.status, child.output, ending.errors};
}

// Call this once the program and its arguments are set: "program a" becomes "valgrind, its flags,
// program, a". An error or leak found turns the exit status into 99, so a check for the usual
// status fails.
void Under_valgrind(Launch_options &options, const char *valgrind) {
    std::vector<std::string> arguments = {"-q", "--error-exitcode=99", "--leak-check=full",
                                          "--errors-for-leak-kinds=definite,indirect,possible",
                                          options.program};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    options.arguments = arguments;
    options.program = valgrind;
}

std::string Read_file(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Where_it_waits(pid_t pid) {
    const std::string process = "/proc/" + std::to_string(pid);
    std::string where = "waits in " + Read_file(process + "/wchan") + "\n";
    char name[] = "/tmp/rectworld-stack-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        return where;
    }
    // Only the name is needed from here on; the shell's redirection opens the file again.
    close(fd);
    const std::string command = "gdb -nx -batch -p " + std::to_string(pid) +
                                " -ex 'thread apply all bt' >" + name + " 2>&1 </dev/null";
    // When gdb is absent or cannot attach, its output is left out and the kernel's wait channel
    // alone is reported.
    if (std::system(command.c_str()) == 0) {
        where += Read_file(name);
    }
    unlink(name);
    return where;
}
