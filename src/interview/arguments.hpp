// The command line: the program takes no arguments but the two that every
// program answers, --help and --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mirl {

enum class CommandLineAction { run, help, version, usage_error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    std::string text; // what to print: to standard output, or for an error to standard error
};

// `arguments` without the program's name.
CommandLine read_command_line(std::span<const char* const> arguments);

// The exit status of an action that ends the program before it starts.
int command_line_status(CommandLineAction action);

} // namespace mirl
