/*
 * Checks how read_command_line sorts argument lists into actions and which exit status each action
 * gets. The lists hold no program name, so an empty one means a normal run. An option counts only
 * when it is the sole argument: "--help" followed by "--version" is a usage error with status 2.
 */
#include "interview/arguments.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace mirl {
namespace {

TEST(CommandLine, HelpVersionAndEverythingElse) {
    struct Case {
        std::vector<const char*> arguments;
        CommandLineAction action;
        int status;
    };
    const Case cases[] = {
        {{}, CommandLineAction::run, 0},
        {{"--help"}, CommandLineAction::help, 0},
        {{"--version"}, CommandLineAction::version, 0},
        {{"-h"}, CommandLineAction::usage_error, 2},
        {{""}, CommandLineAction::usage_error, 2},
        {{"--help", "--version"}, CommandLineAction::usage_error, 2},
        {{"x", "--help"}, CommandLineAction::usage_error, 2},
    };
    for (const Case& c : cases) {
        const CommandLine got = read_command_line(c.arguments);
        EXPECT_EQ(got.action, c.action) << c.arguments.size();
        EXPECT_EQ(command_line_status(got.action), c.status);
        // The first line feed must sit at the last position, so a message of two lines fails.
        if (got.action == CommandLineAction::usage_error) {
            // One line on standard error.
            EXPECT_EQ(got.text.find('\n'), got.text.size() - 1) << got.text;
        }
    }
    EXPECT_EQ(read_command_line(std::vector<const char*>{"--version"}).text, "mirlapp 1.0\n");
}

} // namespace
} // namespace mirl
