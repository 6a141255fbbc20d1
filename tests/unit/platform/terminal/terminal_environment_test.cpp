#include "platform/terminal/colour_mode.hpp"
#include "platform/terminal/glyph_mode.hpp"
#include "platform/terminal/terminal_environment.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

TEST(ColourMode, PenChangesSendOnlyWhatChanges) {
    struct Case {
        ColourMode mode;
        int from;
        int to;
        const char* bytes;
    };
    const Case cases[] = {
        // PC blue is ANSI 4, PC yellow (bright brown) ANSI bright 3.
        {ColourMode::ansi16, unknown_pen, 0x1E, "\x1b[0;93;44m"},
        {ColourMode::ansi16, 0x1E, 0x1F, "\x1b[97m"},
        {ColourMode::ansi16, 0x1F, 0x07, "\x1b[37;40m"},
        {ColourMode::ansi16, 0x07, 0x04, "\x1b[31m"},
        {ColourMode::ansi16, 0x07, 0x06, "\x1b[33m"},
        {ColourMode::ansi16, 0x07, 0x03, "\x1b[36m"},
        {ColourMode::ansi16, default_pen, 0x07, "\x1b[0;37;40m"},
        {ColourMode::ansi16, 0x07, default_pen, "\x1b[0m"},
        {ColourMode::ansi16, 0x07, 0x07, ""},
        {ColourMode::bold_bright, unknown_pen, 0x1E, "\x1b[0;1;33;44m"},
        {ColourMode::bold_bright, 0x1E, 0x1F, "\x1b[37m"},
        {ColourMode::bold_bright, 0x07, 0x0F, "\x1b[1m"},
        // Bold only goes with SGR 0.
        {ColourMode::bold_bright, 0x0F, 0x07, "\x1b[0;37;40m"},
        {ColourMode::bold_bright, 0x1F, 0x06, "\x1b[0;33;40m"},
        {ColourMode::truecolor, unknown_pen, 0x1E, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
        {ColourMode::truecolor, 0x07, 0x06, "\x1b[38;2;170;85;0m"},
        {ColourMode::truecolor, 0x07, 0x17, "\x1b[48;2;0;0;170m"},
        // Brown is 130 (#AF5F00) and blue 19 of the fixed part of the palette.
        {ColourMode::palette256, unknown_pen, 0x16, "\x1b[0;38;5;130;48;5;19m"},
        {ColourMode::palette256, 0x07, 0x0F, "\x1b[38;5;231m"},
        {ColourMode::palette256, 0x17, 0x07, "\x1b[48;5;16m"},
        {ColourMode::none, unknown_pen, default_pen, "\x1b[0m"},
        {ColourMode::none, default_pen, default_pen, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        append_pen_change(out, c.mode, c.from, c.to);
        EXPECT_EQ(out, c.bytes) << static_cast<int>(c.mode) << ": " << c.from << " -> " << c.to;
    }
}

TEST(ColourMode, BlinkIsNotShownAndNoColourModeHasOnePen) {
    EXPECT_EQ(pen_for(ColourMode::ansi16, 0x9E), pen_for(ColourMode::ansi16, 0x1E));
    EXPECT_EQ(pen_for(ColourMode::none, 0x1E), default_pen);
    EXPECT_EQ(pen_for(ColourMode::none, 0x07), default_pen);
}

TEST(GlyphMode, EveryModeHasASafeFormForEachByte) {
    struct Case {
        GlyphMode mode;
        std::uint8_t c;
        const char* bytes;
    };
    const Case cases[] = {
        {GlyphMode::utf8, 'A', "A"},       {GlyphMode::utf8, 0x00, " "},
        {GlyphMode::utf8, 0x01, "\u263A"}, {GlyphMode::utf8, 0x0D, "\u266A"},
        {GlyphMode::utf8, 0x1B, "\u2190"}, {GlyphMode::utf8, 0x7F, "\u2302"},
        {GlyphMode::utf8, 0xDB, "\u2588"}, {GlyphMode::utf8, 0xFF, "\u00A0"},
        {GlyphMode::cp437, 'A', "A"},      {GlyphMode::cp437, 0xDB, "\xDB"},
        {GlyphMode::cp437, 0x00, " "},     {GlyphMode::cp437, 0x1B, "?"},
        {GlyphMode::cp437, 0x0A, "?"},     {GlyphMode::cp437, 0x7F, "?"},
        {GlyphMode::ascii, 'A', "A"},      {GlyphMode::ascii, 0xDB, "?"},
        {GlyphMode::ascii, 0x07, "?"},     {GlyphMode::ascii, 0x00, " "},
        {GlyphMode::ascii, 0xFF, " "},     {GlyphMode::ascii, 0x7F, "?"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_glyph(out, c.mode, c.c);
        EXPECT_EQ(out, c.bytes) << static_cast<int>(c.mode) << ": " << int{c.c};
    }
}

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
