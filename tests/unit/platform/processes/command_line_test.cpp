/*
 * Runs argument lists through read_command_line and checks the action chosen, the text to print
 * and the exit status that command_line_status derives from the action: 0 for run, help and
 * version, 2 for a usage error.
 */
#include "platform/processes/command_line.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace mirl::platform {
namespace {

constexpr ProgramTexts program{.name = "prog", .help = "Usage: prog [--help | --version]\n"};

TEST(CommandLine, HelpVersionAndEverythingElse) {
    struct Case {
        // The program's own name is not among them, so an empty list means a plain run.
        std::vector<const char*> arguments;
        CommandLineAction action;
        int status;
        std::string_view text;
    };
    // The error names the first argument that does not fit: after --help that is a second option,
    // even a known one, while x is refused before --help is considered. An empty string counts as
    // an argument too.
    const Case cases[] = {
        {{}, CommandLineAction::run, 0, ""},
        {{"--help"}, CommandLineAction::help, 0, program.help},
        {{"--version"}, CommandLineAction::version, 0, "prog 1.0\n"},
        {{"-h"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument '-h'; usage: prog [--help | --version]\n"},
        {{""},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument ''; usage: prog [--help | --version]\n"},
        {{"--help", "--version"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument '--version'; usage: prog [--help | --version]\n"},
        {{"x", "--help"},
         CommandLineAction::usage_error,
         2,
         "prog: unexpected argument 'x'; usage: prog [--help | --version]\n"},
    };
    for (const Case& c : cases) {
        const CommandLine got = read_command_line(c.arguments, program);
        EXPECT_EQ(got.action, c.action) << c.arguments.size();
        EXPECT_EQ(command_line_status(got.action), c.status);
        EXPECT_EQ(got.text, c.text);
    }
}

} // namespace
} // namespace mirl::platform
