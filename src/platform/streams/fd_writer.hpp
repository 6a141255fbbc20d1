// Getting a whole buffer out to a file descriptor.
#pragma once

#include <chrono>
#include <string_view>

namespace mirl::platform {

// Writes every byte of `bytes`, through partial writes, interrupted calls and
// a full non-blocking descriptor. False when the output is gone. A write that
// blocks does not hold a termination signal back: it throws
// TerminationSignal (processes/signal_watch.hpp).
bool write_all(int fd, std::string_view bytes);

// Writes what `fd` takes within `limit` and gives up the rest: the last
// output of a program that is ending, which a stalled reader must not hold
// back. False when not every byte went out.
bool write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit);

} // namespace mirl::platform
