// Keeping the bytes of a file that is about to be emptied: a copy under a
// second name in the same directory, which takes that name only once it is
// whole on the storage device, so that at no moment do both names lack them.
#pragma once

namespace mirl::platform {

struct BackupCopy {
    bool made = false;    // the second name holds a copy of the bytes
    int error = 0;        // the system's reason (errno) when the copy failed
    bool writing = false; // the failure came while the copy's bytes went out
};

// When `fd`, open for writing under `name` in the current directory, is a
// regular file that holds bytes, copies them to `backup_name` there, in
// place of whatever had that name: a link of that name is replaced, never
// followed. The copy has the file's permission bits where the file system
// can set them, else its owner's alone. Nothing to copy is no failure.
// A failure leaves the file, `backup_name` and the directory as they were,
// but for one: when `name` reaches the file through `backup_name`, the copy
// has taken that name and `name` now leads to it (`made` and ELOOP), so the
// open file is no longer the one `name` shows and must not be emptied.
BackupCopy keep_backup_copy(int fd, const char* name, const char* backup_name);

} // namespace mirl::platform
