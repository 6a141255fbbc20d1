// The command interpreter run as a real child process of this one.
#pragma once

#include "platform/processes/process_runner.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/terminal_owner.hpp"

#include <memory>

namespace mirl::platform {

// Children are lent the terminal in the modes found at start meanwhile. The
// wait for a child handles `signals` and ends when the child ends.
std::unique_ptr<ProcessRunner> make_process_runner(TerminalOwner& terminal, SignalWatch& signals);

} // namespace mirl::platform
