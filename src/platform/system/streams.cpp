/*
 * Turns text and raw bytes into complete writes on a descriptor, and asks what the standard
 * descriptors are connected to. Output passes through write_all(), which loops over write_once()
 * and leaves the cause of a failure in errno; callers read it before anything else can change it.
 * Text for standard error is first filtered by printable(), with the line end its descriptor
 * needs.
 */
#include "platform/system/streams.hpp"

#include "platform/system/files.hpp"
#include "platform/system/run_time_error.hpp"
#include "platform/system/signals.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

// What failed, in the words of every program here.
std::string output_failure(int error) {
    return std::string("standard output could not be written: ") + std::strerror(error);
}

} // namespace

bool standard_streams_are_terminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

bool standard_error_is_output_terminal() {
    return ::isatty(STDOUT_FILENO) == 1 && same_terminal(STDOUT_FILENO, STDERR_FILENO);
}

// Compares the device number of the node behind each descriptor, so two separate opens of one
// terminal match. A failed fstat() gives false.
bool same_terminal(int a, int b) {
    struct stat x {};
    struct stat y {};
    return ::isatty(b) == 1 && ::fstat(a, &x) == 0 && ::fstat(b, &y) == 0 && x.st_rdev == y.st_rdev;
}

// Goes upwards because open() takes the lowest free number: with 0 and 2 closed, the first open
// lands on 0 and the next on 2.
bool open_missing_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is this one: those below it are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            return false;
        }
    }
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write_once(fd, bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Non-blocking by the caller's choice: room comes when the reader
        // takes bytes, and until then a signal can still end the program.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_until_writable(fd)) {
                return false;
            }
            continue;
        }
        if (written == 0) {
            errno = ENOSPC; // an output that takes no byte has no room for them
        }
        return false;
    }
    return true;
}

ScreenOutput::ScreenOutput(int fd) : fd_(fd), terminal_(::isatty(fd) == 1) {}

// Kept out of line so that return address 0 lies in the caller of write(), the place the run-time
// error is reported for.
[[gnu::noinline]] void ScreenOutput::write(std::string_view bytes) {
    if (failed_ || write_all(fd_, bytes)) {
        return;
    }
    const int error = errno;
    // Set before anything is thrown, so that a write made during the unwinding returns at once.
    failed_ = true;
    if (terminal_ && error == EIO) {
        throw_hang_up();
    }
    raise_run_time_error(write_error_number(error), call_site(__builtin_return_address(0)),
                         output_failure(error));
}

std::string_view line_end(int fd) {
    return ::isatty(fd) == 1 ? "\r\n" : "\n";
}

// Tabs, carriage returns and bytes from 128 up are dropped, whether char is signed or not:
// "a\tb\n" with a CR LF line end gives "ab\r\n".
std::string printable(std::string_view text, std::string_view line_end) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += line_end;
        } else if (c >= ' ' && c <= '~') {
            out += c;
        }
    }
    return out;
}

bool write_error_lines(std::string_view text) {
    return write_all(STDERR_FILENO, printable(text, line_end(STDERR_FILENO)));
}

void write_output_failure(std::string_view name) {
    // Taken first, since building the message and writing it may change errno.
    const int error = errno;
    write_error_lines(std::string(name) + ": " + output_failure(error) + "\n");
}

bool write_error_lines_within(std::string_view text, std::chrono::milliseconds limit) {
    return write_within(STDERR_FILENO, printable(text, line_end(STDERR_FILENO)), limit);
}

} // namespace mirl::platform
