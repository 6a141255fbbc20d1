#include "platform/terminal/terminal_owner.hpp"

#include "platform/processes/posix_signal_watch.hpp"
#include "platform/streams/fd_writer.hpp"

#include <new>

namespace mirl::platform {

TerminalOwner::TerminalOwner(int input_fd, int output_fd, std::unique_ptr<Display> display)
    : modes_(input_fd, output_fd), output_fd_(output_fd), display_(std::move(display)) {}

TerminalOwner::~TerminalOwner() {
    give_back();
}

void TerminalOwner::take() {
    if (hold_ == Hold::found) {
        modes_.enter_raw();
        hold_ = Hold::taken;
    }
}

void TerminalOwner::lend_to_child() {
    if (hold_ == Hold::taken) {
        modes_.restore();
        hold_ = Hold::lent;
    }
}

void TerminalOwner::take_back_from_child() {
    if (hold_ == Hold::lent) {
        modes_.enter_raw();
        hold_ = Hold::taken;
    }
}

void TerminalOwner::give_back_for_stop() {
    if (hold_ == Hold::taken) {
        release_display();
        modes_.restore();
        hold_ = Hold::stopped;
    }
}

void TerminalOwner::continued() {
    switch (hold_) {
    case Hold::lent:
        // The child keeps the modes it was lent, whatever the shell set.
        modes_.restore();
        break;
    case Hold::taken:
    case Hold::stopped:
        modes_.enter_raw();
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
        modes_.restore_now();
        hold_ = Hold::given_back;
        die_of(termination.signal);
    }
    modes_.restore();
    hold_ = Hold::given_back;
}

void TerminalOwner::give_back_at_once(std::chrono::milliseconds limit) noexcept {
    if (hold_ == Hold::given_back) {
        return;
    }
    if (display_) {
        write_within(output_fd_, display_->release_bytes(), limit);
    }
    modes_.restore_now();
    hold_ = Hold::given_back;
}

CrashRestore TerminalOwner::crash_restore() const {
    return {
        .bytes = display_ ? display_->release_bytes() : std::string_view{},
        .output_fd = output_fd_,
        .set_modes = modes_.is_terminal(),
        .input_fd = modes_.fd(),
        .modes = modes_.saved(),
    };
}

void TerminalOwner::release_display() {
    if (!display_) {
        return;
    }
    try {
        display_->release();
    } catch (const std::bad_alloc&) {
        // Out of memory for the last bytes: the modes are still given back.
    }
}

} // namespace mirl::platform
