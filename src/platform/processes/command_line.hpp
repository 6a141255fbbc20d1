// The command line of a program that takes no arguments but the two that
// every program answers, --help and --version: reading it, and answering
// those two or a usage error before anything else is touched.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mirl::platform {

enum class CommandLineAction { run, help, version, usage_error };

struct CommandLine {
    CommandLineAction action = CommandLineAction::run;
    std::string text; // what to print: to standard output, or for an error to standard error
};

// What a program says of itself: its name and the whole text of --help.
struct ProgramTexts {
    std::string_view name;
    std::string_view help;
};

// `arguments` without the program's name. --version prints the name and the
// version of the build.
CommandLine read_command_line(std::span<const char* const> arguments, const ProgramTexts& program);

// The exit status of an action that ends the program before it starts.
int command_line_status(CommandLineAction action);

// Writes the text of an action other than run where it belongs, and returns
// its exit status.
int answer_command_line(const CommandLine& command_line);

} // namespace mirl::platform
