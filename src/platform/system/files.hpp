// The application file as the system holds it: its one open descriptor, the
// copy of the bytes it held kept under a second name before it is emptied,
// the directory it is made in, and the system's error codes (errno) as the
// run-time errors it reports. Every operation of the descriptor reports the
// system's error code, 0 when it went well. Whatever holds files open lets
// the end sequence close them (OpenFiles).
#pragma once

#include <string>
#include <string_view>

namespace mirl::platform {

// Whatever holds files open; the end sequence closes them first.
class OpenFiles {
  public:
    virtual ~OpenFiles() = default;
    // Closes every open file. May raise a run-time error (the last bytes
    // could not be written); a file is never closed twice.
    virtual void close_open_files() = 0;
};

// The path of the current directory; empty when the system cannot tell it.
std::string current_directory();

inline constexpr int disk_full_error = 61;

// The run-time error of a failure to create or empty the file.
int create_error_number(int os_error);
// The run-time error of a failure to write, sync or close the file.
int write_error_number(int os_error);

struct BackupCopy {
    bool made = false;    // the second name holds a copy of the bytes
    int error = 0;        // the system's reason (errno) when the copy failed
    bool writing = false; // the failure came while the copy's bytes went out
};

class WriteOnlyFile {
  public:
    WriteOnlyFile() = default;
    // Closes silently if still open.
    ~WriteOnlyFile();
    WriteOnlyFile(const WriteOnlyFile&) = delete;
    WriteOnlyFile& operator=(const WriteOnlyFile&) = delete;

    bool is_open() const { return fd_ >= 0; }

    // Opens `name` for writing only, creating it when it is missing; an
    // existing file keeps its bytes until `empty`. On failure nothing is
    // open and an existing file is unchanged.
    int open(const char* name);
    // When the open file, open under `name` in the current directory, is a
    // regular file that holds bytes, copies them to `backup_name` there, in
    // place of whatever had that name: a link of that name is replaced,
    // never followed. The copy takes that name only once it is whole on the
    // storage device, so that at no moment do both names lack the bytes, and
    // has the file's permission bits where the file system can set them,
    // else its owner's alone. Until then it has no name where the file
    // system makes such files, so that not even a kill leaves anything of
    // it; elsewhere it has a temporary one beside `backup_name`, which a
    // crash removes (remove_at_crash). Nothing to copy is no failure. A failure
    // leaves the file, `backup_name` and the directory as they were, but for
    // one: when `name` reaches the file through `backup_name`, the copy has
    // taken that name and `name` now leads to it (`made` and ELOOP), so the
    // open file is no longer the one `name` shows and must not be emptied.
    BackupCopy keep_backup_copy(const char* name, const char* backup_name) const;
    // Empties the open file; no old byte is left behind the new ones.
    int empty();
    // Writes every byte; on failure the bytes before the failing write stay.
    int write_all(std::string_view bytes);
    // Waits until the written bytes are on the storage device.
    int sync();
    // The file counts as closed afterwards, whatever the result.
    int close();

  private:
    int fd_ = -1;
};

} // namespace mirl::platform
