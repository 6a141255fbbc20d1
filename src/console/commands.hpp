// Command lines handed to the command interpreter.
#pragma once

#include "console/console.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace mirl {

// Runs a command line of up to 124 characters through the command
// interpreter (COMSPEC, or the built-in one) and returns when it has ended.
// Run-time error 5 or 7 when it cannot be run.
void run_command(Console& console, std::string_view command_line);

} // namespace mirl
