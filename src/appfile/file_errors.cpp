#include "appfile/file_errors.hpp"

#include <cerrno>

namespace mirl {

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

} // namespace

int create_error_number(int os_error) {
    const Row* row = find_row(os_error);
    return row != nullptr ? row->on_create : create_default;
}

int write_error_number(int os_error) {
    const Row* row = find_row(os_error);
    return row != nullptr ? row->on_write : write_default;
}

} // namespace mirl
