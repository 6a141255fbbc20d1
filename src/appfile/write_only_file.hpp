// The one open file descriptor of the application file. Every operation
// reports the operating system's error code (errno), 0 when it went well.
#pragma once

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

    // Opens `name` for writing only, creating it or emptying it. On failure
    // nothing is open and an existing file is unchanged.
    int open_emptied(const char* name);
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
