// The command interpreter run as a real child process of this one.
#pragma once

#include "platform/processes/process_runner.hpp"
#include "platform/terminal/terminal_modes.hpp"

#include <memory>

namespace mirl::platform {

// Children get the terminal back in the modes found at start meanwhile.
std::unique_ptr<ProcessRunner> make_process_runner(TerminalModes& modes);

} // namespace mirl::platform
