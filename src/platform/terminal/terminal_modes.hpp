// The terminal's modes as found at start, and the raw mode the program reads
// keys in. The terminal's owner (terminal_owner.hpp) decides when each is set.
#pragma once

#include <termios.h>

namespace mirl::platform {

class TerminalModes {
  public:
    // `fd` is the terminal the keys come from; nothing happens when it is not
    // one. `output_fd` is where the program's output goes: when that is not
    // the same terminal (the output piped through tee to it, say), raw mode
    // keeps the terminal's output processing, so that what others write
    // there still starts each line at the left.
    explicit TerminalModes(int fd, int output_fd = -1);
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    int fd() const { return fd_; }
    bool is_terminal() const { return saved_; }
    // No echo, no canonical input, no signals from keys, no flow control, no
    // CR translation.
    void enter_raw();
    // The modes exactly as found at start, once what was written has gone out.
    void restore();
    // The same without waiting for the output.
    void restore_now();
    // The erase character of the modes found at start (usually 127).
    unsigned char erase_byte() const;
    const termios& saved() const { return original_; }

  private:
    int fd_;
    bool saved_ = false;
    bool keep_output_processing_ = false;
    termios original_{};
};

} // namespace mirl::platform
