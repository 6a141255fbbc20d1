#include "platform/system/files.hpp"

#include "platform/system/signals.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace mirl::platform {

namespace {

constexpr int device_fault = 25;
constexpr int device_io_error = 57;
constexpr int disk_full = disk_full_error;
constexpr int too_many_files = 67;
constexpr int device_unavailable = 68;
constexpr int permission_denied = 70;
constexpr int disk_not_ready = 71;
constexpr int disk_media_error = 72;
constexpr int access_error = 75;
constexpr int path_not_found = 76;

// What an error code means when the operation cannot meet it, or for a code
// that the table does not name.
constexpr int create_default = too_many_files;
constexpr int write_default = access_error;

struct Row {
    int os_error;
    int on_create;
    int on_write;
};

constexpr Row rows[] = {
    // The directory that is to hold the file is missing.
    {ENOENT, path_not_found, write_default},
    {ENOTDIR, path_not_found, write_default},
    {ENAMETOOLONG, path_not_found, write_default},
    // The name may not be written: a read-only file, a directory, a file
    // marked immutable, a loop of links, a name the file system refuses.
    {EACCES, access_error, access_error},
    {EISDIR, access_error, write_default},
    {EPERM, access_error, access_error},
    {ELOOP, access_error, write_default},
    {EINVAL, access_error, access_error},
    // Another program holds the file: a lease or lock (EWOULDBLOCK is the
    // same code), a program being run from it, a device opened exclusively.
    {EAGAIN, permission_denied, permission_denied},
    {ETXTBSY, permission_denied, permission_denied},
    {EBUSY, permission_denied, permission_denied},
    // No room: for a new directory entry when creating, for the bytes when
    // writing (also a size limit that the bytes would pass).
    {ENOSPC, too_many_files, disk_full},
    {EDQUOT, too_many_files, disk_full},
    {EFBIG, create_default, disk_full},
    // No further file may be opened.
    {EMFILE, too_many_files, write_default},
    {ENFILE, too_many_files, write_default},
    // The storage device. A failure while the bytes go out is a write fault.
    {EROFS, permission_denied, permission_denied},
    {ENXIO, device_unavailable, device_unavailable},
    {ENODEV, device_unavailable, device_unavailable},
#ifdef ENOMEDIUM
    {ENOMEDIUM, disk_not_ready, disk_not_ready},
    {EMEDIUMTYPE, disk_media_error, disk_media_error},
#endif
    {EIO, device_io_error, device_fault},
};

const Row* find_row(int os_error) {
    for (const Row& row : rows) {
        if (row.os_error == os_error) {
            return &row;
        }
    }
    return nullptr;
}

// An interrupted close has still released the descriptor: it is never closed
// a second time.
int close_descriptor(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Every byte of `bytes` into `fd`; 0, or the reason. A FIFO that nobody
// reads holds no termination back (write_once).
int write_every_byte(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write_once(fd, bytes);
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

int sync_retrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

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
    int close() { return close_descriptor(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// The file open on `fd` as /proc shows it: a way to link a file that has no
// name, open to anybody (a link from the descriptor itself is for the
// privileged only).
std::string through_proc(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// A name beside `base`, its six last characters drawn from `value`.
std::string name_beside(const char* base, std::uint64_t value) {
    constexpr std::string_view characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = std::string(base) + ".";
    for (int i = 0; i < 6; ++i) {
        name += characters[value % characters.size()];
        value /= characters.size();
    }
    return name;
}

// Gives the file without a name open on `fd` a name of its own beside
// `base`, one that no other file has: 0, or the reason.
int link_beside(int fd, const char* base, std::string& name) {
    const std::string open_file = through_proc(fd);
    // Names in the manner of mkostemp's, from the clock and the process.
    std::uint64_t value =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 40);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = name_beside(base, value);
        const int linked =
            ::linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
        value = value * 6364136223846793005U + 1442695040888963407U;
    }
    return EEXIST;
}

// A file for the copy in the current directory. Without a name where the
// file system makes such files (O_TMPFILE) and /proc can name it later;
// `name` is then emptied. Else under `name`, made of its pattern, which a crash
// removes from then on; emptied if that fails too. -1, errno saying why.
int make_copy_file(std::string& name) {
    const int unnamed = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (unnamed >= 0 && ::access(through_proc(unnamed).c_str(), F_OK) == 0) {
        name.clear();
        return unnamed;
    }
    if (unnamed >= 0) {
        ::close(unnamed);
    }
    const SignalsHeld held;
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) {
        remove_at_crash(name.c_str());
    } else {
        name.clear();
    }
    return named;
}

// The copy while its bytes go in, and until it takes the backup's name or is
// removed. Unnamed where it can be, so that neither a crash nor a kill
// leaves it behind, it takes a name of its own only once whole, just before
// the backup's; from then on, as a named copy does all along, it is removed
// by a crash.
class PartialCopy {
  public:
    explicit PartialCopy(const char* backup_name)
        : name_(std::string(backup_name) + ".XXXXXX"), file_(make_copy_file(name_)) {}
    ~PartialCopy() {
        if (!name_.empty()) {
            const SignalsHeld held;
            ::unlink(name_.c_str());
            remove_at_crash(nullptr);
        }
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    Descriptor& file() { return file_; }

    // A name of its own beside `backup_name`, while the file is open: 0, or
    // the reason.
    int take_own_name(const char* backup_name) {
        if (!name_.empty()) {
            return 0;
        }
        const SignalsHeld held;
        const int error = link_beside(file_.fd(), backup_name, name_);
        if (error == 0) {
            remove_at_crash(name_.c_str());
        }
        return error;
    }

    int rename_to(const char* backup_name) {
        const SignalsHeld held;
        if (::rename(name_.c_str(), backup_name) != 0) {
            return errno;
        }
        remove_at_crash(nullptr);
        name_.clear();
        return 0;
    }

  private:
    std::string name_; // the copy's own name; empty while it has none, and once it is the backup
    Descriptor file_;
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
        const int error =
            write_every_byte(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        if (error != 0) {
            writing = true;
            return error;
        }
    }
}

} // namespace

int create_error_number(int os_error) {
    const Row* row = find_row(os_error);
    return row != nullptr ? row->on_create : create_default;
}

int write_error_number(int os_error) {
    const Row* row = find_row(os_error);
    return row != nullptr ? row->on_write : write_default;
}

std::string current_directory() {
    std::error_code unknown;
    return std::filesystem::current_path(unknown).string();
}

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

BackupCopy WriteOnlyFile::keep_backup_copy(const char* name, const char* backup_name) const {
    struct stat file {};
    if (::fstat(fd_, &file) != 0) {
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
    if (const int error = copy.take_own_name(backup_name); error != 0) {
        return {.error = error};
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
    return write_every_byte(fd_, bytes);
}

int WriteOnlyFile::sync() {
    // Pipes, terminals and other devices without a storage medium cannot be
    // synced; their bytes have gone out already.
    const int error = sync_retrying(fd_);
    return error == EINVAL || error == EROFS ? 0 : error;
}

int WriteOnlyFile::close() {
    return close_descriptor(std::exchange(fd_, -1));
}

} // namespace mirl::platform
