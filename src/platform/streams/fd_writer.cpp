/*
 * Pushes a buffer into a descriptor by repeated writes, dropping the accepted bytes from the front
 * after each one. One loop waits without limit and looks for a termination signal before every
 * attempt. The other works against a deadline and does not look for signals.
 */
#include "platform/streams/fd_writer.hpp"

#include "platform/processes/posix_signal_watch.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace mirl::platform {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        act_on_termination();
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // The signal that broke the write is looked at by the top of the loop before the next
        // attempt.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                return false;
            }
            continue;
        }
        // A write of 0 bytes ends here too, so the loop cannot spin on it.
        return false;
    }
    return true;
}

bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + limit;
    // Non-blocking for these writes only, so that none of them can wait past
    // the deadline; the descriptor's own flags are put back after.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return false;
    }
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        // Rounded up: with 0.4 ms left this gives 1, so the poll still waits, where truncation
        // would give 0 and end the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now());
        const bool may_wait =
            written < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
        if (!may_wait || left.count() <= 0) {
            break;
        }
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
    ::fcntl(fd, F_SETFL, flags);
    return bytes.empty();
}

} // namespace mirl::platform
