#include "platform/terminal/terminal_description.hpp"

#include <gtest/gtest.h>

namespace mirl::platform {
namespace {

// The system's own database, for the names the program meets most.
TEST(TerminalDescription, ReadFromTheSystemsDatabase) {
    const auto xterm = read_terminal_description("xterm-256color");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_TRUE(xterm->background_colour_erase);
    const auto screen = read_terminal_description("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->colours, 8);
    EXPECT_FALSE(screen->background_colour_erase);
    EXPECT_FALSE(screen->direct_colour);
    EXPECT_FALSE(read_terminal_description("no-such-terminal-anywhere"));
    EXPECT_FALSE(read_terminal_description(""));
}

} // namespace
} // namespace mirl::platform
