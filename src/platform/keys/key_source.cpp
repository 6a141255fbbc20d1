#include "platform/keys/key_source.hpp"

#include "platform/terminal/terminal_profile.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <span>
#include <unistd.h>

namespace mirl::platform {

namespace {

// Bytes taken per read: a terminal's burst or a good part of a file.
constexpr std::size_t chunk_size = 4096;
// A peek stops draining input that never runs dry (a pipe from `yes`) here.
constexpr std::size_t drain_limit = 1 << 16;
// Longer waits (KeySource::no_limit) are cut to this, so that the deadline
// stays on the clock.
constexpr std::chrono::milliseconds longest_wait = std::chrono::hours{24 * 366};

int poll_milliseconds(std::optional<std::chrono::steady_clock::duration> timeout) {
    if (!timeout) {
        return -1;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
    return static_cast<int>(std::clamp<decltype(ms)>(ms, 0, INT_MAX));
}

} // namespace

std::optional<Key> key_from_byte(std::uint8_t b, std::uint8_t previous) {
    switch (b) {
    case 10:
        if (previous == 13) {
            return std::nullopt;
        }
        return typed(13);
    case 0:
        return typed(254);
    default:
        return typed(b); // 13 Enter, 8 Backspace, 9 Tab, 27 Esc, 3 Ctrl-C
    }
}

StreamKeySource::StreamKeySource(int fd, KeyDecoder decoder, SignalWatch* signals,
                                 TerminalOwner* terminal)
    : fd_(fd), decoder_(decoder), signals_(signals), terminal_(terminal) {}

StreamKeySource::StreamKeySource(int fd, SignalWatch* signals, int hang_up_fd)
    : fd_(fd), hang_up_fd_(hang_up_fd), signals_(signals) {}

std::optional<Key> StreamKeySource::read_key() {
    wait_for_a_key();
    if (queue_.empty()) {
        return std::nullopt;
    }
    return take_front_key();
}

std::optional<KeyPress> StreamKeySource::read_key_press() {
    wait_for_a_key();
    if (queue_.empty()) {
        return std::nullopt;
    }
    if (presses_.empty()) {
        return KeyPress{{}, {take_front_key()}};
    }
    KeyPress press{std::move(presses_.front().bytes), {}};
    for (std::size_t left = presses_.front().keys; left > 0; --left) {
        press.keys.push_back(take_front_key());
    }
    return press;
}

std::optional<Key> StreamKeySource::peek_key() {
    drain();
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front();
}

std::chrono::milliseconds StreamKeySource::wait_for_new_key(std::chrono::milliseconds limit) {
    const Clock::time_point start = Clock::now();
    drain();
    const std::size_t waiting = queue_.size();
    const auto until = Clock::now() + std::clamp(limit, std::chrono::milliseconds{}, longest_wait);
    while (queue_.size() == waiting) {
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) {
            break;
        }
        wait_once(left);
    }
    return std::chrono::floor<std::chrono::milliseconds>(Clock::now() - start);
}

void StreamKeySource::discard_type_ahead() {
    // A sequence whose first bytes are already in stays in the decoder:
    // dropping them would let the rest through as typed characters.
    drain();
    queue_.clear();
    presses_.clear();
}

bool StreamKeySource::holds(Key key) {
    drain();
    return std::find(queue_.begin(), queue_.end(), key) != queue_.end();
}

bool StreamKeySource::at_end() {
    drain();
    return queue_.empty() && input_ended_;
}

void StreamKeySource::wait_for_a_key() {
    while (queue_.empty() && !input_ended_) {
        wait_once(std::nullopt);
    }
}

void StreamKeySource::queue(std::vector<KeyPress> presses) {
    for (KeyPress& press : presses) {
        queue_.insert(queue_.end(), press.keys.begin(), press.keys.end());
        if (decoder_) {
            presses_.push_back({press.keys.size(), std::move(press.bytes)});
        }
    }
}

// The press that the key belongs to loses one key; a press with none left goes.
Key StreamKeySource::take_front_key() {
    const Key key = queue_.front();
    queue_.pop_front();
    if (!presses_.empty() && --presses_.front().keys == 0) {
        presses_.pop_front();
    }
    return key;
}

bool StreamKeySource::wait_once(std::optional<Clock::duration> timeout) {
    // SIGINTs that another wait (a child's) has already been woken for.
    if (queue_interrupts()) {
        return true;
    }
    if (decoder_ && decoder_->pending()) {
        const Clock::duration left = last_byte_ + KeyDecoder::escape_wait - Clock::now();
        timeout = std::min(timeout.value_or(left), left);
    }
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    const bool watching_input = !input_ended_;
    if (watching_input) {
        fds[count++] = {fd_, POLLIN, 0};
    }
    pollfd* const wake = signals_ ? &fds[count++] : nullptr;
    if (wake) {
        *wake = {signals_->wake_fd(), POLLIN, 0};
    }
    // Only a hang-up is asked of the terminal that shows the output.
    pollfd* const output_terminal = hang_up_fd_ >= 0 ? &fds[count++] : nullptr;
    if (output_terminal) {
        *output_terminal = {hang_up_fd_, 0, 0};
    }
    const int ready = ::poll(fds.data(), count, poll_milliseconds(timeout));
    if (ready > 0 && output_terminal && (output_terminal->revents & (POLLHUP | POLLERR)) != 0) {
        throw_hang_up();
    }
    bool took = false;
    if (ready < 0 && errno == EINTR) {
        took = true; // nothing taken, but worth another look at once
    } else if (ready < 0) {
        input_ended_ = true; // an input that cannot be waited for is no input
    } else if (ready > 0) {
        if (wake && wake->revents != 0) {
            signals_->handle_pending();
            queue_interrupts();
            took = true;
        }
        if (watching_input && fds[0].revents != 0) {
            read_input();
            took = true;
        }
    }
    end_escape_wait_if_due();
    return took;
}

bool StreamKeySource::queue_interrupts() {
    const int interrupts = signals_ ? signals_->take_interrupts() : 0;
    queue(std::vector<KeyPress>(static_cast<std::size_t>(std::max(interrupts, 0)),
                                KeyPress{{}, {named(KeyName::ctrl_break)}}));
    return interrupts > 0;
}

void StreamKeySource::drain() {
    while (queue_.size() < drain_limit && wait_once(Clock::duration::zero())) {
    }
}

void StreamKeySource::read_input() {
    std::array<char, chunk_size> buffer;
    ssize_t n = 0;
    do {
        n = ::read(fd_, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        last_byte_ = Clock::now();
        const std::span<char> read(buffer.data(), static_cast<std::size_t>(n));
        if (terminal_) {
            terminal_->as_typed(read);
        }
        take(std::string_view(read.data(), read.size()));
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return;
    }
    // A terminal the program has taken ends only by hanging up (EIO, or no
    // byte where one was announced), with a SIGHUP or without one.
    if (terminal_) {
        throw_hang_up();
    }
    // The end of a pipe or file: what still waits in the decoder is taken
    // as it stands.
    input_ended_ = true;
    if (decoder_) {
        queue(decoder_->elapse(KeyDecoder::escape_wait));
    }
}

void StreamKeySource::take(std::string_view bytes) {
    if (decoder_) {
        queue(decoder_->feed(bytes));
        return;
    }
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (const auto key = key_from_byte(b, previous_byte_)) {
            queue_.push_back(*key);
        }
        previous_byte_ = b;
    }
}

void StreamKeySource::end_escape_wait_if_due() {
    if (!decoder_ || !decoder_->pending()) {
        return;
    }
    const auto quiet =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte_);
    queue(decoder_->elapse(quiet));
}

KeyDecoder::Options terminal_key_options(const TerminalModes& modes,
                                         const Environment& environment) {
    return {
        .erase_byte = modes.erase_byte(),
        .encoding =
            has_pc_font(environment.term.value_or("")) ? InputEncoding::cp437 : InputEncoding::utf8,
    };
}

std::unique_ptr<KeySource> make_key_source(int fd, TerminalOwner& terminal, SignalWatch* signals,
                                           const Environment& environment) {
    terminal.take();
    if (!terminal.modes().is_terminal() || isatty(fd) != 1) {
        return std::make_unique<StreamKeySource>(fd, signals, terminal.hang_up_fd());
    }
    return std::make_unique<StreamKeySource>(
        fd, KeyDecoder(terminal_key_options(terminal.modes(), environment)), signals, &terminal);
}

} // namespace mirl::platform
