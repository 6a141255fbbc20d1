// The keyboard's type-ahead queue as the console sees it.
#pragma once

#include "platform/keys/key.hpp"

#include <chrono>
#include <optional>

namespace mirl::platform {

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
};

} // namespace mirl::platform
