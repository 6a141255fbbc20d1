#include "platform/terminal/terminal_environment.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

TEST(TerminalEnvironment, ProfileFollowsTermColortermNoColorAndLocale) {
    struct Case {
        TerminalEnvironment environment;
        TerminalProfile profile;
    };
    const auto env = [](const char* term, const char* colorterm, const char* no_color, bool utf8) {
        TerminalEnvironment e;
        if (term != nullptr) {
            e.term = term;
        }
        if (colorterm != nullptr) {
            e.colorterm = colorterm;
        }
        if (no_color != nullptr) {
            e.no_color = no_color;
        }
        e.utf8_locale = utf8;
        return e;
    };
    const Case cases[] = {
        {env("xterm-256color", "truecolor", nullptr, true),
         {ColourMode::truecolor, GlyphMode::utf8, false}},
        {env("xterm-256color", "24bit", nullptr, true),
         {ColourMode::truecolor, GlyphMode::utf8, false}},
        {env("xterm-256color", "yes", nullptr, true), {ColourMode::ansi16, GlyphMode::utf8, false}},
        {env("screen", nullptr, nullptr, false), {ColourMode::ansi16, GlyphMode::ascii, false}},
        {env("linux", "truecolor", nullptr, true),
         {ColourMode::bold_bright, GlyphMode::utf8, true}},
        {env("syncterm", nullptr, nullptr, true),
         {ColourMode::bold_bright, GlyphMode::cp437, false}},
        {env("ansi-bbs", "truecolor", nullptr, false),
         {ColourMode::bold_bright, GlyphMode::cp437, false}},
        {env("xterm", "truecolor", "1", true), {ColourMode::none, GlyphMode::utf8, false}},
        {env("pcansi", nullptr, "1", false), {ColourMode::none, GlyphMode::cp437, false}},
        // NO_COLOR set but empty asks for nothing.
        {env("xterm", nullptr, "", true), {ColourMode::ansi16, GlyphMode::utf8, false}},
    };
    for (const Case& c : cases) {
        const TerminalProfile got = choose_profile(c.environment);
        EXPECT_EQ(got.colours, c.profile.colours) << *c.environment.term;
        EXPECT_EQ(got.glyphs, c.profile.glyphs) << *c.environment.term;
        EXPECT_EQ(got.linux_cursor, c.profile.linux_cursor) << *c.environment.term;
    }
    EXPECT_FALSE(can_draw(env(nullptr, nullptr, nullptr, true)));
    EXPECT_FALSE(can_draw(env("", nullptr, nullptr, true)));
    EXPECT_FALSE(can_draw(env("dumb", nullptr, nullptr, true)));
    EXPECT_TRUE(can_draw(env("vt100", nullptr, nullptr, true)));
}

TEST(TerminalEnvironment, Utf8CodesetNames) {
    EXPECT_TRUE(is_utf8_codeset("UTF-8"));
    EXPECT_TRUE(is_utf8_codeset("utf8"));
    EXPECT_TRUE(is_utf8_codeset("Utf-8"));
    EXPECT_FALSE(is_utf8_codeset("ANSI_X3.4-1968"));
    EXPECT_FALSE(is_utf8_codeset("ISO-8859-1"));
    EXPECT_FALSE(is_utf8_codeset(""));
}

} // namespace
} // namespace mirl::platform
