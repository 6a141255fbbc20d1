// The one owner of the terminal's state: the modes found at start, of the
// terminal the keys come from and of the one the output goes to when that is
// another, and the display drawn on it. It takes the terminals over, lends
// them to a child or gives them back for a stop, takes them again, and gives
// them back for good; a crash handler gets the same bytes and modes to give
// them back with.
#pragma once

#include "platform/system/processes.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/display.hpp"
#include "platform/terminal/terminal_modes.hpp"

#include <array>
#include <chrono>
#include <memory>
#include <span>
#include <string_view>
#include <termios.h>

namespace mirl::platform {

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
    // Before the program stops: the display released, the modes as found.
    // A termination that comes meanwhile is thrown.
    void give_back_for_stop();
    // After the program was stopped, by SIGTSTP or from outside: what it
    // holds is taken again, and the picture drawn again in full.
    void continued();
    // The display released and the modes as found, for good. Safe to call
    // more than once, and on every way out. A termination that comes while
    // the display's last bytes wait ends the program of the signal, with the
    // modes given back.
    void give_back() noexcept;
    // The same for a termination signal, without waiting on an output that
    // takes no bytes: the modes set at once, and the bytes of the display's
    // release given up after `limit`.
    void give_back_at_once(std::chrono::milliseconds limit) noexcept;

    CrashRestore crash_restore() const;

    // Bytes just read from the keys' terminal, made what was typed: keys
    // typed while the terminal was in its modes as found (before the program
    // took it, while a child had it) keep their meaning, Enter included.
    void as_typed(std::span<char> read) { modes_.as_typed(read); }

  private:
    enum class Hold { found, taken, lent, stopped, given_back };

    // Throws TerminationSignal when one comes while the output takes nothing.
    void release_display();
    void enter_own_modes();
    void restore_modes();
    void restore_modes_now();

    TerminalModes modes_;
    TerminalModes output_modes_;
    int output_fd_;
    std::unique_ptr<Display> display_;
    Hold hold_ = Hold::found;
};

} // namespace mirl::platform
