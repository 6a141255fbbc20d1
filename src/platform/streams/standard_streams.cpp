/*
 * Asks the system what descriptors 0 to 2 are connected to, and fills the closed ones.
 */
#include "platform/streams/standard_streams.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirl::platform {

bool standard_streams_are_terminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

bool standard_error_is_output_terminal() {
    struct stat output {};
    struct stat error {};
    // The device number is compared, so separate opens of one terminal device still match.
    return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1 &&
           ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &error) == 0 &&
           output.st_rdev == error.st_rdev;
}

bool open_missing_standard_streams() {
    // Upward order matters: open takes the lowest free number, so with 0 and 2 closed it fills 0
    // first, then 2.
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

} // namespace mirl::platform
