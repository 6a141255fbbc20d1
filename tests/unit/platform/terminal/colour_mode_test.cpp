/*
 * Checks the escape sequences that take a terminal from one pen to another in five colour modes. A
 * pen is an attribute as the mode can show it: pen_for reduces the attribute, and
 * append_pen_change appends only the difference between two pens, so equal pens give an empty
 * string.
 */
#include "platform/terminal/colour_mode.hpp"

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
    // The background is the high digit. From 0x07 to 0x04 only the foreground differs, and PC red
    // 4 is ANSI 1, hence 31 alone. From 0x0F to 0x07 in bold_bright the black background stays,
    // yet 40 is sent again, because the reset that ends bold has cleared it.
    const Case cases[] = {
        // PC blue is ANSI 4, PC yellow (bright brown) ANSI bright 3.
        {ColourMode::ansi16, unknown_pen, 0x1E, "\x1b[0;93;44m"},
        {ColourMode::ansi16, 0x1E, 0x1F, "\x1b[97m"},
        {ColourMode::ansi16, 0x1F, 0x07, "\x1b[37;40m"},
        {ColourMode::ansi16, 0x07, 0x04, "\x1b[31m"},
        {ColourMode::ansi16, 0x07, 0x06, "\x1b[33m"},
        {ColourMode::ansi16, 0x07, 0x03, "\x1b[36m"},
        // After SGR 0 the defaults need no second reset.
        {ColourMode::ansi16, default_pen, 0x07, "\x1b[37;40m"},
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
    // 0x9E is 0x1E with the top bit, blink, set.
    EXPECT_EQ(pen_for(ColourMode::ansi16, 0x9E), pen_for(ColourMode::ansi16, 0x1E));
    // Without colours every attribute tried gives the default pen, so moving between them sends
    // nothing.
    EXPECT_EQ(pen_for(ColourMode::none, 0x1E), default_pen);
    EXPECT_EQ(pen_for(ColourMode::none, 0x07), default_pen);
}

} // namespace
} // namespace mirl::platform
