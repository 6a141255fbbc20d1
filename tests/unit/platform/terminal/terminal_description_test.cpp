#include "compiled_descriptions.hpp"
#include "platform/terminal/terminal_description.hpp"
#include "temp_dir.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

// The system's own database, for the names the program meets most.
TEST(TerminalDescription, ReadFromTheSystemsDatabase) {
    const auto xterm = read_terminal_description("xterm-256color");
    ASSERT_TRUE(xterm);
    EXPECT_EQ(xterm->colours, 256);
    EXPECT_TRUE(xterm->background_colour_erase);
    EXPECT_TRUE(xterm->repeat);
    EXPECT_TRUE(xterm->cursor_shapes);
    EXPECT_TRUE(xterm->erase_characters);
    EXPECT_TRUE(xterm->insert_delete_characters);
    const auto screen = read_terminal_description("screen");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->colours, 8);
    EXPECT_FALSE(screen->background_colour_erase);
    EXPECT_FALSE(screen->repeat);
    EXPECT_FALSE(screen->direct_colour);
    EXPECT_FALSE(screen->cursor_shapes);
    EXPECT_TRUE(screen->insert_delete_characters);
    const auto vt100 = read_terminal_description("vt100");
    ASSERT_TRUE(vt100);
    EXPECT_EQ(vt100->colours, 0);
    EXPECT_FALSE(vt100->cursor_shapes);
    EXPECT_FALSE(vt100->erase_characters);
    EXPECT_FALSE(vt100->insert_delete_characters);
    const auto ansi = read_terminal_description("ansi");
    ASSERT_TRUE(ansi);
    EXPECT_TRUE(ansi->repeat);
    EXPECT_FALSE(ansi->background_colour_erase);
    EXPECT_FALSE(read_terminal_description("no-such-terminal-anywhere"));
    EXPECT_FALSE(read_terminal_description(""));
}

// Direct colour is told by either flag, and only in the description of a
// terminal that has it: no installed entry has Tc, so these are compiled
// here and found through TERMINFO, as a user's own entries are.
TEST(TerminalDescription, TcOrRgbInADescriptionMeansDirectColour) {
    const e2e::TempDir dir;
    const std::string database = test::compile_descriptions(dir, R"(
mirl-tc|xterm-256color and Tc,
	Tc, use=xterm-256color,
mirl-rgb|xterm-256color and RGB,
	RGB, use=xterm-256color,
mirl-plain|xterm-256color as it is,
	use=xterm-256color,
)");
    ASSERT_EQ(::setenv("TERMINFO", database.c_str(), 1), 0);
    struct Case {
        const char* term;
        bool direct_colour;
    };
    const Case cases[] = {{"mirl-tc", true}, {"mirl-rgb", true}, {"mirl-plain", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const auto description = read_terminal_description(c.term);
        ASSERT_TRUE(description);
        EXPECT_EQ(description->direct_colour, c.direct_colour);
        EXPECT_EQ(description->colours, 256);
    }
    ::unsetenv("TERMINFO");
}

} // namespace
} // namespace mirl::platform
