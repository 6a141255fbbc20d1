/*
 * Looks up well-known terminal names in the installed database and checks the colour count and
 * capabilities read for them. The expected values are those of the system's own entries, so the
 * test needs these entries installed.
 */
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
    EXPECT_TRUE(xterm->cursor_shapes);
    const auto screen = read_terminal_description("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->colours, 8);
    EXPECT_FALSE(screen->background_colour_erase);
    EXPECT_FALSE(screen->direct_colour);
    EXPECT_FALSE(screen->cursor_shapes);
    const auto vt100 = read_terminal_description("vt100");
    ASSERT_TRUE(vt100);
    EXPECT_EQ(vt100->colours, 0);
    EXPECT_FALSE(vt100->cursor_shapes);
    // A name without an entry, or an empty one, gives no description instead of a default one.
    EXPECT_FALSE(read_terminal_description("no-such-terminal-anywhere"));
    EXPECT_FALSE(read_terminal_description(""));
}

} // namespace
} // namespace mirl::platform
