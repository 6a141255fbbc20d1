// The one open file descriptor of the application file. Every operation
// reports the operating system's error code (errno), 0 when it went well.
#pragma once

#include "platform/files/backup_copy.hpp"

#include <string_view>

namespace mirl {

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
    // A copy of the open file's bytes under `backup_name`, beside `name`
    // (platform/files/backup_copy.hpp).
    platform::BackupCopy keep_backup_copy(const char* name, const char* backup_name) const;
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

} // namespace mirl
