// mirlapp's command line: the program takes no arguments but the two that
// every program answers, --help and --version.
#pragma once

#include "platform/system/environment.hpp"

#include <span>

namespace mirl {

// `arguments` without the program's name.
platform::CommandLine read_command_line(std::span<const char* const> arguments);

} // namespace mirl
