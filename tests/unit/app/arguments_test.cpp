#include "app/arguments.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl {
namespace {

using platform::CommandLineAction;

// The reader itself is the platform's; mirlapp gives it its name and help.
TEST(CommandLine, MirlappsOwnTexts) {
    const auto help = read_command_line(std::vector<const char*>{"--help"});
    EXPECT_EQ(help.action, CommandLineAction::help);
    EXPECT_TRUE(help.text.starts_with("Usage: mirlapp [--help | --version]\n")) << help.text;
    EXPECT_EQ(read_command_line(std::vector<const char*>{"--version"}).text, "mirlapp 1.0\n");
    EXPECT_EQ(read_command_line(std::vector<const char*>{"-x"}).text,
              "mirlapp: unexpected argument '-x'; usage: mirlapp [--help | --version]\n");
    EXPECT_EQ(read_command_line(std::vector<const char*>{}).action, CommandLineAction::run);
}

} // namespace
} // namespace mirl
