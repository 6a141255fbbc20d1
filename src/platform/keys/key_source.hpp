// The keyboard's type-ahead queue: the interface the console reads keys
// through, and the queue over an input file descriptor. From a terminal the
// bytes are decoded into keys; from a pipe or a file every byte is a key.
// Signals that arrive while it waits are handled, and each SIGINT queues a
// Ctrl-Break. Decoded keys keep the bytes that made them, for mirlapp-keys.
// The queue is the program's clock: a wait tells how long it lasted.
#pragma once

#include "platform/keys/key.hpp"
#include "platform/keys/key_decoder.hpp"
#include "platform/system/environment.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/terminal_session.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

// The type-ahead queue as the console sees it.
class KeySource {
  public:
    virtual ~KeySource() = default;

    // Takes the next key, waiting for one if none is queued. nullopt when the
    // input has ended (a pipe or file run dry).
    virtual std::optional<Key> read_key() = 0;

    // The next key if one is already waiting, without taking it or waiting.
    virtual std::optional<Key> peek_key() = 0;

    // A limit of wait_for_new_key that never runs out: only a key ends it.
    static constexpr std::chrono::milliseconds no_limit = std::chrono::milliseconds::max();

    // The pause: returns after `limit`, or earlier when a key arrives that
    // was not yet waiting when the call began. Takes no key. Returns how long
    // it waited, rounded down to whole milliseconds, so that waits which add
    // up to a time have lasted at least that long: the key source is the
    // program's clock.
    virtual std::chrono::milliseconds wait_for_new_key(std::chrono::milliseconds limit) = 0;

    // Empties the queue of everything typed so far.
    virtual void discard_type_ahead() = 0;

    // Whether `key` waits anywhere in the queue, behind what was typed ahead
    // of it, without taking anything or waiting.
    virtual bool holds(Key key) { return peek_key() == key; }

    // The input has ended and every key it gave is taken: read_key would
    // return nullopt at once. Does not wait.
    virtual bool at_end() { return false; }
};

// The type-ahead queue over an input file descriptor.
class StreamKeySource final : public KeySource {
  public:
    // Keys decoded from what a terminal in raw mode sends on `fd`, read as
    // they were typed (TerminalOwner::as_typed) when `terminal` owns it.
    StreamKeySource(int fd, KeyDecoder decoder, SignalWatch* signals,
                    TerminalOwner* terminal = nullptr);
    // Every byte of `fd` a key by the byte rules of input that is not the
    // keyboard. A hang-up of the terminal on `hang_up_fd` (-1: none), which
    // shows the output, ends every wait as one (throw_hang_up).
    StreamKeySource(int fd, SignalWatch* signals, int hang_up_fd = -1);

    std::optional<Key> read_key() override;
    std::optional<Key> peek_key() override;
    std::chrono::milliseconds wait_for_new_key(std::chrono::milliseconds limit) override;
    void discard_type_ahead() override;
    bool holds(Key key) override;
    bool at_end() override;

    // Takes the next key press with every key it gave, waiting as read_key
    // does: for decoded input the bytes that made it (none for the
    // Ctrl-Break of a SIGINT), for input by the byte rules one key, its byte
    // not kept. nullopt when the input has ended.
    std::optional<KeyPress> read_key_press();

  private:
    using Clock = std::chrono::steady_clock;

    // Waits until a key is queued or the input has ended.
    void wait_for_a_key();
    // Waits up to `timeout` (nullopt: without limit) for input, a signal or
    // the end of the Esc wait, and queues what came. False when nothing was
    // there to take.
    bool wait_once(std::optional<Clock::duration> timeout);
    // Queues a Ctrl-Break for every SIGINT come in; false when none came.
    bool queue_interrupts();
    // Queues what is readable now, without waiting.
    void drain();
    void read_input();
    void take(std::string_view bytes);
    void end_escape_wait_if_due();
    void queue(std::vector<KeyPress> presses);
    Key take_front_key();

    int fd_;
    int hang_up_fd_ = -1;
    std::optional<KeyPressSplitter> decoder_;
    SignalWatch* signals_;
    TerminalOwner* terminal_ = nullptr;
    std::deque<Key> queue_;
    // For decoded input, the presses whose keys are queued: how many of their
    // keys are left, and the bytes that made them.
    struct QueuedPress {
        std::size_t keys;
        std::string bytes;
    };
    std::deque<QueuedPress> presses_;
    Clock::time_point last_byte_{};
    std::uint8_t previous_byte_ = 0;
    bool input_ended_ = false;
};

// How the keys of the terminal of `modes` are decoded: its erase character is
// Backspace, and a terminal with the PC's font (by TERM) sends code page 437.
KeyDecoder::Options terminal_key_options(const TerminalModes& modes,
                                         const Environment& environment);

// The key that byte `b` of a pipe or a file stands for, `previous` being the
// byte before it (0 at the start). A line feed is Enter, this system's line
// end, unless it follows a CR: CR LF is one Enter. Nullopt for that LF.
std::optional<Key> key_from_byte(std::uint8_t b, std::uint8_t previous);

// Decoded terminal keys when `fd` is a terminal, else every byte a key by the
// byte rules; either way `terminal` is taken over (TerminalOwner::take).
// While it waits it also watches `signals` (may be null) and queues a
// Ctrl-Break for every SIGINT.
std::unique_ptr<KeySource> make_key_source(int fd, TerminalOwner& terminal, SignalWatch* signals,
                                           const Environment& environment);

} // namespace mirl::platform
