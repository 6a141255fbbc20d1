// The terminal session: the modes of the terminal the keys come from, and of
// the one the output goes to when that is another, as found at start and as
// the program sets them; and their one owner, which also holds the display
// drawn there. The owner takes the terminals over, lends them to a child or
// gives them back for a stop, takes them again, and gives them back for
// good; a crash handler gets the same bytes and modes to give them back with.
#pragma once

#include "platform/system/processes.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/display.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <termios.h>

namespace mirl::platform {

// The modes as found at start, and the modes the program sets: raw mode on
// the terminal the keys come from, and on a terminal that only shows the
// output (the keys come from a pipe) no echo and no lines, so that nothing
// typed there lands in the picture. The owner decides when each is set.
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

// The one owner of the terminals' state: their modes and the display.
class TerminalOwner : public ChildTerminal {
  public:
    // Saves the modes of the terminals on `input_fd` and `output_fd`, of
    // those that are terminals. `display` shows the screen on `output_fd`;
    // null when nothing is drawn.
    TerminalOwner(int input_fd, int output_fd, std::unique_ptr<Display> display);
    // Gives the terminal back for good.
    ~TerminalOwner() override;
    TerminalOwner(const TerminalOwner&) = delete;
    TerminalOwner& operator=(const TerminalOwner&) = delete;

    Display& display() { return *display_; }
    // The modes of the terminal the keys come from.
    const TerminalModes& modes() const { return modes_; }

    // Raw mode for the keys; no echo at a terminal that only shows the output.
    void take();
    // The modes as found while a child runs; the picture stays the program's.
    void lend_to_child() override;
    void take_back_from_child() override;
    bool shows_child_newline_as_crlf() const override;
    // The keys' terminal, else the output's.
    int hang_up_fd() const override;
    // Before the program stops: the display released, the modes as found.
    // A termination that comes meanwhile is thrown.
    void give_back_for_stop();
    // After the program was stopped, by SIGTSTP or from outside: what it
    // holds is taken again, and the picture drawn again in full.
    void continued();
    // The display released, its last line ended, and the modes as found, for
    // good. Safe to call more than once, and on every way out. A termination
    // that comes while the display's last bytes wait ends the program of the
    // signal, with the modes given back.
    void give_back() noexcept;
    // The same for a termination signal, without waiting on an output that
    // takes no bytes: the modes set at once, and the bytes of the display's
    // release, after a CAN that ends a sequence a write cut short, given up
    // after `limit`; the last line stays as it stands.
    void give_back_at_once(std::chrono::milliseconds limit) noexcept;

    // The same bytes and the modes as found, for a crash.
    CrashRestore crash_restore() const;

    // Bytes just read from the keys' terminal, made what was typed: keys
    // typed while the terminal was in its modes as found (before the program
    // took it, while a child had it) keep their meaning, Enter included.
    void as_typed(std::span<char> read) { modes_.as_typed(read); }

  private:
    enum class Hold { found, taken, lent, stopped, given_back };

    // Throws TerminationSignal when one comes while the output takes nothing.
    // For good, the last line is ended too.
    void release_display(bool for_good);
    void enter_own_modes();
    void restore_modes();
    void restore_modes_now();

    TerminalModes modes_;
    TerminalModes output_modes_;
    int output_fd_;
    std::unique_ptr<Display> display_;
    // What give_back_at_once and a crash send (crash_restore).
    std::string signal_release_;
    Hold hold_ = Hold::found;
};

} // namespace mirl::platform
