// The concrete platform pieces for this process's standard streams.
#pragma once

#include "platform/display.hpp"
#include "platform/key_source.hpp"
#include "platform/process_runner.hpp"
#include "platform/signal_watch.hpp"
#include "platform/terminal_modes.hpp"

#include <memory>

namespace mirl::platform {

// A terminal renderer when `fd` is a terminal with a usable TERM, else the
// plain-text transcript. Reads TERM, COLORTERM, NO_COLOR and the locale.
std::unique_ptr<Display> make_display(int fd);

// Decoded terminal keys when `fd` is a terminal (raw mode through `modes`),
// else every byte a key by the byte rules. While it waits it also watches
// `signals` (may be null) and queues a Ctrl-Break for every SIGINT.
std::unique_ptr<KeySource> make_key_source(int fd, TerminalModes& modes, SignalWatch* signals);

// Children get the terminal back in the modes found at start meanwhile.
std::unique_ptr<ProcessRunner> make_process_runner(TerminalModes& modes);

} // namespace mirl::platform
