#include "platform/files/backup_copy.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // An interrupted close has still released the descriptor.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

// The copy under its own name while it is written, removed unless it took
// the backup's name.
class PartialCopy {
  public:
    explicit PartialCopy(const char* backup_name)
        : name_(std::string(backup_name) + ".XXXXXX"), file_(::mkostemp(name_.data(), O_CLOEXEC)),
          created_(file_.is_open()) {}
    ~PartialCopy() {
        if (created_ && !renamed_) {
            ::unlink(name_.c_str());
        }
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    Descriptor& file() { return file_; }
    int rename_to(const char* backup_name) {
        if (::rename(name_.c_str(), backup_name) != 0) {
            return errno;
        }
        renamed_ = true;
        return 0;
    }

  private:
    std::string name_;
    Descriptor file_;
    bool created_;
    bool renamed_ = false;
};

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every byte `from` holds, into `to`: 0, or the reason, with `writing` set
// when the copy refused the bytes.
int copy_bytes(int from, int to, bool& writing) {
    std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0 ? 0 : errno;
        }
        for (std::size_t done = 0; done < static_cast<std::size_t>(got);) {
            const ssize_t put =
                ::write(to, buffer.data() + done, static_cast<std::size_t>(got) - done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                writing = true;
                // A medium that takes no byte has no room for them.
                return put == 0 ? ENOSPC : errno;
            }
            done += static_cast<std::size_t>(put);
        }
    }
}

int sync_retrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

} // namespace

BackupCopy keep_backup_copy(int fd, const char* name, const char* backup_name) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        return {.error = errno};
    }
    if (!S_ISREG(file.st_mode) || file.st_size == 0) {
        return {};
    }
    // Read through a descriptor of its own, from the file that is open: a
    // name given to another file meanwhile means another program is at work
    // on it.
    const Descriptor source(::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat read {};
    if (!source.is_open() || ::fstat(source.fd(), &read) != 0) {
        return {.error = errno};
    }
    if (!same_file(file, read)) {
        return {.error = EAGAIN};
    }

    PartialCopy copy(backup_name);
    if (!copy.file().is_open()) {
        return {.error = errno};
    }
    bool writing = false;
    if (const int error = copy_bytes(source.fd(), copy.file().fd(), writing); error != 0) {
        return {.error = error, .writing = writing};
    }
    // Where the file system cannot set them, the copy stays its owner's alone.
    ::fchmod(copy.file().fd(), file.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    // A file system that cannot sync (EINVAL) holds the bytes as best it can.
    if (const int error = sync_retrying(copy.file().fd()); error != 0 && error != EINVAL) {
        return {.error = error, .writing = true};
    }
    if (const int error = copy.file().close(); error != 0) {
        return {.error = error, .writing = true};
    }
    if (const int error = copy.rename_to(backup_name); error != 0) {
        return {.error = error};
    }
    // The new name on the device before the file is emptied; a directory
    // that cannot be synced is no reason to give up.
    if (const Descriptor directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        directory.is_open()) {
        sync_retrying(directory.fd());
    }

    struct stat named {};
    if (::stat(name, &named) != 0) {
        return {.made = true, .error = errno};
    }
    if (!same_file(file, named)) {
        return {.made = true, .error = ELOOP};
    }
    return {.made = true};
}

} // namespace mirl::platform
