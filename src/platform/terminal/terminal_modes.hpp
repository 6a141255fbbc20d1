// The modes of a terminal as found at start, and the modes the program sets
// on it: raw mode on the terminal the keys come from, and on a terminal that
// only shows the output (the keys come from a pipe) no echo and no lines, so
// that nothing typed there lands in the picture. The terminal's owner
// (terminal_owner.hpp) decides when each is set.
#pragma once

#include <cstddef>
#include <span>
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
    // The terminal on `output_fd` while the keys come from elsewhere; nothing
    // happens when it is not a terminal or is the keys' terminal of `keys`.
    static TerminalModes for_output(int output_fd, const TerminalModes& keys);
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    int fd() const { return fd_; }
    bool is_terminal() const { return saved_; }
    // The program's modes. For the keys: no echo, no canonical input, no
    // signals from keys, no flow control, no CR translation. For a terminal
    // that only shows the output: no echo and no canonical input, the rest
    // as found, so that Ctrl-C typed there is still a SIGINT.
    void enter();
    // The modes exactly as found at start, once what was written has gone out.
    void restore();
    // The same without waiting for the output.
    void restore_now();
    // The erase character of the modes found at start (usually 127).
    unsigned char erase_byte() const;
    const termios& saved() const { return original_; }
    // Makes bytes just read from the keys' terminal what was typed: those
    // already waiting when the program's modes were last entered came in
    // through the modes set before (found at start, or lent to a child), and
    // their input translation is undone.
    void as_typed(std::span<char> read);

  private:
    enum class Use { keys, output };
    TerminalModes(int fd, Use use, bool is_keys_terminal);

    int fd_;
    Use use_ = Use::keys;
    bool saved_ = false;
    bool keep_output_processing_ = false;
    termios original_{};
    // Bytes still to be read that came in through the input flags
    // `received_through_`.
    std::size_t received_before_ = 0;
    tcflag_t received_through_ = 0;
};

// The byte a key sent, for byte `received` that came in through the input
// flags `iflag`: a line feed that ICRNL made of Enter is a CR again, and a CR
// that INLCR made of a line feed is a line feed again where no CR can come
// through. Where either key could have sent it, it was Enter.
char typed_byte(char received, tcflag_t iflag);

} // namespace mirl::platform
