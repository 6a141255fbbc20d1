/*
 * Turns the arguments into an action with its finished text, and separately writes that text and
 * yields the exit status, so reading alone prints nothing.
 */
#include "platform/processes/command_line.hpp"

#include "platform/system/streams.hpp"

#include <unistd.h>

namespace mirl::platform {

CommandLine read_command_line(std::span<const char* const> arguments, const ProgramTexts& program) {
    if (arguments.empty()) {
        return {};
    }
    const std::string name(program.name);
    // A null pointer becomes an empty string here, because a string_view must not be built from
    // null.
    const std::string_view first = arguments.front() != nullptr ? arguments.front() : "";
    if (arguments.size() == 1 && first == "--help") {
        return {CommandLineAction::help, std::string(program.help)};
    }
    if (arguments.size() == 1 && first == "--version") {
        // MIRL_VERSION must be a string literal, as it is joined to its neighbours at compile
        // time.
        return {CommandLineAction::version, name + " " MIRL_VERSION "\n"};
    }
    // After a good first argument the second is the one too many.
    const bool first_is_known = first == "--help" || first == "--version";
    // Index 1 exists here: a known first argument standing alone has already returned. Both
    // "--help x" and "x --help" report 'x'.
    const char* const odd = first_is_known ? arguments[1] : arguments.front();
    return {CommandLineAction::usage_error, name + ": unexpected argument '" +
                                                std::string(odd != nullptr ? odd : "") +
                                                "'; usage: " + name + " [--help | --version]\n"};
}

int command_line_status(CommandLineAction action) {
    return action == CommandLineAction::usage_error ? 2 : 0;
}

int answer_command_line(const CommandLine& command_line) {
    const bool error = command_line.action == CommandLineAction::usage_error;
    write_all(error ? STDERR_FILENO : STDOUT_FILENO, command_line.text);
    return command_line_status(command_line.action);
}

} // namespace mirl::platform
