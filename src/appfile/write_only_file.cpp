#include "appfile/write_only_file.hpp"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirl {

WriteOnlyFile::~WriteOnlyFile() {
    if (is_open()) {
        ::close(fd_);
    }
}

int WriteOnlyFile::open(const char* name) {
    // Non-blocking only for the open itself: a file held under a lease by
    // another program then fails at once instead of waiting, and a FIFO
    // without a reader fails instead of hanging.
    int fd;
    do {
        fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    return 0;
}

platform::BackupCopy WriteOnlyFile::keep_backup_copy(const char* name,
                                                     const char* backup_name) const {
    return platform::keep_backup_copy(fd_, name, backup_name);
}

int WriteOnlyFile::empty() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        return errno;
    }
    // Only a regular file holds bytes to empty; a device or a FIFO has none.
    if (!S_ISREG(status.st_mode)) {
        return 0;
    }
    while (::ftruncate(fd_, 0) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int WriteOnlyFile::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            // A device that takes no byte has no room for them.
            return ENOSPC;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int WriteOnlyFile::sync() {
    while (::fsync(fd_) < 0) {
        if (errno == EINTR) {
            continue;
        }
        // Pipes, terminals and other devices without a storage medium
        // cannot be synced; their bytes have gone out already.
        if (errno == EINVAL || errno == EROFS) {
            return 0;
        }
        return errno;
    }
    return 0;
}

int WriteOnlyFile::close() {
    const int fd = fd_;
    fd_ = -1;
    // An interrupted close has still released the descriptor; it is never
    // closed a second time.
    if (::close(fd) < 0 && errno != EINTR) {
        return errno;
    }
    return 0;
}

} // namespace mirl
