#include "platform/terminal/terminal_session.hpp"

#include "platform/system/run_time_error.hpp"
#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"
#include "platform/terminal/terminal_sequences.hpp"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

// What a signal's ending sends where the display releases the terminal: CAN
// first, which ends a sequence that a write cut short has left open, so that
// the whole release is read as itself.
std::string signal_release_of(const Display* display) {
    const std::string_view release = display != nullptr ? display->release_bytes() : "";
    return release.empty() ? std::string() : std::string(sequence::cancel).append(release);
}

} // namespace

TerminalModes::TerminalModes(int fd, int output_fd) : fd_(fd) {
    saved_ = isatty(fd) == 1 && tcgetattr(fd, &original_) == 0;
    keep_output_processing_ = saved_ && output_fd >= 0 && !same_terminal(fd, output_fd);
}

TerminalModes::TerminalModes(int fd, Use use, bool is_keys_terminal) : fd_(fd), use_(use) {
    // The keys' terminal stays unsaved here: enter_own_modes() sets the output's modes last, and
    // quiet modes built from original_ would undo the raw mode just set on that same terminal.
    saved_ = !is_keys_terminal && isatty(fd) == 1 && tcgetattr(fd, &original_) == 0;
}

TerminalModes TerminalModes::for_output(int output_fd, const TerminalModes& keys) {
    return {output_fd, Use::output, keys.is_terminal() && same_terminal(keys.fd(), output_fd)};
}

void TerminalModes::enter() {
    if (!saved_) {
        return;
    }
    if (use_ == Use::output) {
        termios quiet = original_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
        tcsetattr(fd_, TCSANOW, &quiet);
        return;
    }
    termios raw = original_;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
    if (!keep_output_processing_) {
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // A read waits for one byte and returns as soon as it has one, with no timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // The modes in force now may be a child's rather than original_. Waiting bytes came in through
    // them, and once raw mode is set they can no longer be asked for.
    termios before{};
    const bool known = tcgetattr(fd_, &before) == 0;
    tcsetattr(fd_, TCSANOW, &raw);
    // Out of canonical input now, everything typed so far can be counted.
    int waiting = 0;
    const bool counted = known && ::ioctl(fd_, FIONREAD, &waiting) == 0;
    // Without a reliable count nothing is translated: 0 leaves the bytes as received.
    received_before_ = counted ? static_cast<std::size_t>(std::max(waiting, 0)) : 0;
    received_through_ = before.c_iflag;
}

void TerminalModes::restore() {
    // A signal that interrupts the wait for the output (a terminal that
    // stopped reading) has them set at once.
    if (saved_ && tcsetattr(fd_, TCSADRAIN, &original_) != 0 && errno == EINTR) {
        restore_now();
    }
}

void TerminalModes::restore_now() {
    if (saved_) {
        tcsetattr(fd_, TCSANOW, &original_);
    }
}

unsigned char TerminalModes::erase_byte() const {
    return saved_ ? static_cast<unsigned char>(original_.c_cc[VERASE]) : 127;
}

void TerminalModes::as_typed(std::span<char> read) {
    // The count runs down over several reads, so each read must pass through here once and in
    // order. With 5 bytes waiting, a read of 3 is translated whole, and of a next read of 4 only
    // the first 2.
    const std::size_t count = std::min(read.size(), received_before_);
    for (char& byte : read.first(count)) {
        byte = typed_byte(byte, received_through_);
    }
    received_before_ -= count;
}

// With ICRNL and INLCR both set, Enter came in as LF and a line feed as CR, so the two are swapped
// back. With INLCR alone a CR may be either key and stays a CR.
char typed_byte(char received, tcflag_t iflag) {
    const bool cr_to_lf = (iflag & ICRNL) != 0 && (iflag & IGNCR) == 0;
    const bool lf_to_cr = (iflag & INLCR) != 0;
    const bool cr_passes = (iflag & (ICRNL | IGNCR)) == 0;
    if (received == '\n' && cr_to_lf) {
        return '\r';
    }
    if (received == '\r' && lf_to_cr && !cr_passes) {
        return '\n';
    }
    return received;
}

TerminalOwner::TerminalOwner(int input_fd, int output_fd, std::unique_ptr<Display> display)
    : modes_(input_fd, output_fd), output_modes_(TerminalModes::for_output(output_fd, modes_)),
      output_fd_(output_fd), display_(std::move(display)),
      signal_release_(signal_release_of(display_.get())) {}

TerminalOwner::~TerminalOwner() {
    give_back();
}

void TerminalOwner::take() {
    if (hold_ == Hold::found) {
        enter_own_modes();
        hold_ = Hold::taken;
    }
}

void TerminalOwner::lend_to_child() {
    if (hold_ == Hold::taken) {
        restore_modes();
        hold_ = Hold::lent;
    }
}

void TerminalOwner::take_back_from_child() {
    if (hold_ == Hold::lent) {
        enter_own_modes();
        hold_ = Hold::taken;
    }
}

bool TerminalOwner::shows_child_newline_as_crlf() const {
    const tcflag_t output_modes = modes_.saved().c_oflag;
    return !modes_.is_terminal() || ((output_modes & OPOST) != 0 && (output_modes & ONLCR) != 0);
}

int TerminalOwner::hang_up_fd() const {
    if (modes_.is_terminal()) {
        return modes_.fd();
    }
    return output_modes_.is_terminal() ? output_modes_.fd() : -1;
}

void TerminalOwner::give_back_for_stop() {
    if (hold_ == Hold::taken) {
        release_display(false);
        restore_modes();
        hold_ = Hold::stopped;
    }
}

void TerminalOwner::continued() {
    switch (hold_) {
    case Hold::lent:
        // The child keeps the modes it was lent, whatever the shell set.
        restore_modes();
        break;
    // A stop from outside passes by give_back_for_stop() and leaves hold_ at taken, so both states
    // are set up again alike.
    case Hold::taken:
    case Hold::stopped:
        enter_own_modes();
        hold_ = Hold::taken;
        if (display_) {
            display_->repaint();
        }
        break;
    case Hold::found:
    case Hold::given_back:
        break;
    }
}

void TerminalOwner::give_back() noexcept {
    if (hold_ == Hold::given_back) {
        return;
    }
    try {
        release_display(true);
    } catch (const TerminationSignal& termination) {
        // The last bytes wait on an output that takes nothing: the files are
        // closed by now, so the program goes the way of the signal.
        give_back_at_once(last_output_limit);
        die_of(termination.signal);
    }
    restore_modes();
    hold_ = Hold::given_back;
}

void TerminalOwner::give_back_at_once(std::chrono::milliseconds limit) noexcept {
    if (hold_ == Hold::given_back) {
        return;
    }
    write_within(output_fd_, signal_release_, limit);
    restore_modes_now();
    hold_ = Hold::given_back;
}

CrashRestore TerminalOwner::crash_restore() const {
    const auto found = [](const TerminalModes& modes) {
        return modes.is_terminal() ? FoundModes{modes.fd(), modes.saved()} : FoundModes{};
    };
    return {
        .bytes = signal_release_,
        .output_fd = output_fd_,
        .terminals = {found(modes_), found(output_modes_)},
    };
}

void TerminalOwner::enter_own_modes() {
    modes_.enter();
    output_modes_.enter();
}

void TerminalOwner::restore_modes() {
    modes_.restore();
    output_modes_.restore();
}

void TerminalOwner::restore_modes_now() {
    modes_.restore_now();
    output_modes_.restore_now();
}

void TerminalOwner::release_display(bool for_good) {
    if (!display_) {
        return;
    }
    try {
        display_->release();
        if (for_good) {
            display_->end_last_line();
        }
    } catch (const std::bad_alloc&) {
        // Out of memory for the last bytes: the modes are still given back.
    } catch (const RunTimeError&) {
        // An output that fails: nothing more is written to it.
    }
}

} // namespace mirl::platform
