/*
 * Moves the terminal between the modes found at start and the program's own, with hold_ recording
 * who has it at the moment. Each step acts only from the states it expects, so a repeated or
 * misplaced call does nothing. Lending to a child changes modes alone, while a stop or the end
 * also releases the display first. Once given_back is reached, no call takes the terminal again.
 */
#include "platform/terminal/terminal_owner.hpp"

#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"

#include <new>

namespace mirl::platform {

TerminalOwner::TerminalOwner(int input_fd, int output_fd, std::unique_ptr<Display> display)
    : modes_(input_fd, output_fd), output_modes_(TerminalModes::for_output(output_fd, modes_)),
      output_fd_(output_fd), display_(std::move(display)) {}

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

// ONLCR works only while OPOST is on, so both are needed. The saved modes are asked because those
// are the ones a child is lent.
bool TerminalOwner::shows_child_newline_as_crlf() const {
    const tcflag_t output_modes = modes_.saved().c_oflag;
    return !modes_.is_terminal() || ((output_modes & OPOST) != 0 && (output_modes & ONLCR) != 0);
}

void TerminalOwner::give_back_for_stop() {
    if (hold_ == Hold::taken) {
        // Released before the modes change, while the program's own are still set. If this throws,
        // hold_ stays taken and give_back can still restore.
        release_display();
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
    // Still taken here means the stop came without give_back_for_stop; the modes may have changed
    // meanwhile, so both cases set them and draw again.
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
        release_display();
    } catch (const TerminationSignal& termination) {
        // The last bytes wait on an output that takes nothing: the files are
        // closed by now, so the program goes the way of the signal.
        restore_modes_now();
        hold_ = Hold::given_back;
        die_of(termination.signal);
    }
    restore_modes();
    hold_ = Hold::given_back;
}

void TerminalOwner::give_back_at_once(std::chrono::milliseconds limit) noexcept {
    if (hold_ == Hold::given_back) {
        return;
    }
    // Takes the ready bytes instead of calling release(), and waits for output no longer than the
    // limit.
    if (display_) {
        write_within(output_fd_, display_->release_bytes(), limit);
    }
    restore_modes_now();
    hold_ = Hold::given_back;
}

CrashRestore TerminalOwner::crash_restore() const {
    const auto found = [](const TerminalModes& modes) {
        return modes.is_terminal() ? FoundModes{modes.fd(), modes.saved()} : FoundModes{};
    };
    return {
        .bytes = display_ ? display_->release_bytes() : std::string_view{},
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

void TerminalOwner::release_display() {
    if (!display_) {
        return;
    }
    // Only bad_alloc ends here; a TerminationSignal goes on to the caller, where give_back handles
    // it.
    try {
        display_->release();
    } catch (const std::bad_alloc&) {
        // Out of memory for the last bytes: the modes are still given back.
    }
}

} // namespace mirl::platform
