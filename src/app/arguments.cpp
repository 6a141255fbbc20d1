/*
 * Gives the platform's shared command-line reader this program's name and help text; main() acts
 * on the result before it builds anything that touches the terminal.
 */
#include "app/arguments.hpp"

#include <string_view>

namespace mirl {

namespace {

// The exit statuses restate values set elsewhere: 1 comes from main(), 255 from the catch-all in
// run_to_ending. A change there needs a change here too.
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

platform::CommandLine read_command_line(std::span<const char* const> arguments) {
    return platform::read_command_line(arguments, {.name = "mirlapp", .help = help_text});
}

} // namespace mirl
