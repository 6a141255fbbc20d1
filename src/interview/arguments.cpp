/*
 * Decides from the arguments alone whether the program runs, prints a text or refuses, and gives
 * the exit status for the last two. Nothing is printed here: the text goes back to the caller with
 * the action.
 */
#include "interview/arguments.hpp"

namespace mirl {

namespace {

constexpr std::string_view usage = "usage: mirlapp [--help | --version]";

constexpr std::string_view help_text =
    "Usage: mirlapp [--help | --version]\n"
    "Interviews the sysop of a dial-up bulletin board and writes the MIRLList\n"
    "application MIRL_APP.TXT in the current directory.\n"
    "\n"
    "Answers are typed at the terminal (at least 80x24), or come one byte a key\n"
    "from a pipe or a file, with CR, LF or CR LF ending each answer.\n"
    "\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 when the program ended normally or with Ctrl-C, the error's\n"
    "number (5 to 255) after a run-time error, 1 when it could not start, 2 for\n"
    "a bad argument. See mirlapp(1).\n";

} // namespace

CommandLine read_command_line(std::span<const char* const> arguments) {
    if (arguments.empty()) {
        return {};
    }
    // A null first argument is read as an empty one, which ends as a usage error.
    const std::string_view first = arguments.front() != nullptr ? arguments.front() : "";
    if (arguments.size() == 1 && first == "--help") {
        return {CommandLineAction::help, std::string(help_text)};
    }
    if (arguments.size() == 1 && first == "--version") {
        return {CommandLineAction::version, "mirlapp " MIRL_VERSION "\n"};
    }
    // After a good first argument the second is the one too many.
    const bool first_is_known = first == "--help" || first == "--version";
    // A known first argument gets this far only when more follow, so arguments[1] exists. Both
    // "--help x" and "x --help" report 'x'.
    const char* const odd = first_is_known ? arguments[1] : arguments.front();
    return {CommandLineAction::usage_error, "mirlapp: unexpected argument '" +
                                                std::string(odd != nullptr ? odd : "") + "'; " +
                                                std::string(usage) + '\n'};
}

// Help and version count as success; only a bad argument gives 2, the status the help text
// promises.
int command_line_status(CommandLineAction action) {
    return action == CommandLineAction::usage_error ? 2 : 0;
}

} // namespace mirl
