// The type-ahead queue over an input file descriptor: a terminal's bytes
// decoded into keys, or, for a pipe or a file, every byte a key. Signals that
// arrive while it waits are handled, and each SIGINT queues a Ctrl-Break.
#pragma once

#include "platform/keys/key_decoder.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/processes/signal_watch.hpp"
#include "platform/terminal/terminal_owner.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

namespace mirl::platform {

class StreamKeySource final : public KeySource {
  public:
    // Keys decoded from what a terminal in raw mode sends on `fd`.
    StreamKeySource(int fd, KeyDecoder decoder, SignalWatch* signals);
    // Every byte of `fd` a key by the byte rules of input that is not the
    // keyboard.
    StreamKeySource(int fd, SignalWatch* signals);

    std::optional<Key> read_key() override;
    std::optional<Key> peek_key() override;
    void wait_for_new_key(std::chrono::milliseconds limit) override;
    void discard_type_ahead() override;

  private:
    using Clock = std::chrono::steady_clock;

    // Waits up to `timeout` (nullopt: without limit) for input, a signal or
    // the end of the Esc wait, and queues what came. False when nothing was
    // there to take.
    bool wait_once(std::optional<Clock::duration> timeout);
    // Queues what is readable now, without waiting.
    void drain();
    void read_input();
    void take(std::string_view bytes);
    void end_escape_wait_if_due();

    int fd_;
    std::optional<KeyDecoder> decoder_;
    SignalWatch* signals_;
    std::deque<Key> queue_;
    Clock::time_point last_byte_{};
    bool input_ended_ = false;
};

// How the keys of the terminal of `modes` are decoded: its erase character is
// Backspace, and a terminal with the PC's font (by TERM) sends code page 437.
KeyDecoder::Options terminal_key_options(const TerminalModes& modes);

// The key that byte `b` of a pipe or a file stands for; nullopt for the line
// feed, which is dropped.
std::optional<Key> key_from_byte(std::uint8_t b);

// Decoded terminal keys when `fd` is a terminal (taken over in raw mode), else
// every byte a key by the byte rules. While it waits it also watches
// `signals` (may be null) and queues a Ctrl-Break for every SIGINT.
std::unique_ptr<KeySource> make_key_source(int fd, TerminalOwner& terminal, SignalWatch* signals);

} // namespace mirl::platform
