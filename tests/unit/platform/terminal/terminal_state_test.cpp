/*
 * Checks when a shown cell or the current pen already serves for a wanted cell, and how much of
 * the picture a terminal's size lets through. In an attribute the low four bits are the foreground
 * and the next three the background, so 0x17 and 0x1E share background 1. What counts as blank is
 * checked apart, over all 256 character codes.
 */
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_state.hpp"

#include <gtest/gtest.h>

namespace mirl::platform {
namespace {

TEST(TerminalState, BlanksAreAlikeByTheirBackgroundAlone) {
    struct Case {
        ColourMode mode;
        ShownLine shown;
        ScreenCell wanted;
        bool same;
    };
    // The whole line counts as known unless a case passes less; with 0, even an equal cell does
    // not match.
    const auto line = [](ScreenCell cell, int known = frame_columns) {
        ShownLine shown;
        shown.cells[0] = cell;
        shown.known = known;
        return shown;
    };
    const Case cases[] = {
        {ColourMode::ansi16, line({' ', 0x0E}), ScreenCell{' ', 0x07}, true},
        {ColourMode::ansi16, line({' ', 0x17}), ScreenCell{' ', 0x07}, false},
        {ColourMode::ansi16, line({'a', 0x0E}), ScreenCell{'a', 0x07}, false},
        {ColourMode::ansi16, line({'a', 0x87}), ScreenCell{'a', 0x07}, true},     // blink unseen
        {ColourMode::ansi16, line({' ', 0x07}, 0), ScreenCell{' ', 0x07}, false}, // not known
        {ColourMode::ansi16, line({' ', 0x07}), ScreenCell{'a', 0x07}, false},
        {ColourMode::ansi16, line({' ', 0x0E}), ScreenCell{0, 0x07}, true},
        {ColourMode::ansi16, line({' ', 0x07}), ScreenCell{255, 0x07}, false},
        {ColourMode::none, line({' ', 0x17}), ScreenCell{' ', 0x07}, true},
        {ColourMode::none, line({'a', 0x17}), ScreenCell{'b', 0x17}, false},
        {ColourMode::none, line({'a', 0x17}), ScreenCell{'a', 0x4E}, true},
    };
    for (const Case& c : cases) {
        // Columns count from 1, so this asks about cells[0]. The int casts make a failure print
        // numbers, as a std::uint8_t streams as a character.
        EXPECT_EQ(shows(c.mode, c.shown, 1, c.wanted), c.same)
            << int{c.wanted.character} << ' ' << int{c.wanted.attribute};
    }
}

// The one rule for a blank, which the painter, the transcript and the
// display's bottom line share: the glyph is the space.
TEST(TerminalState, ABlankIsACellWhoseGlyphIsTheSpace) {
    // An int, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        const ScreenCell cell{static_cast<std::uint8_t>(c), 0x4E};
        EXPECT_EQ(is_blank(cell), cp437_glyph(cell.character) == U' ') << c;
    }
}

TEST(TerminalState, ABlankFitsAnyKnownPenOfItsBackground) {
    EXPECT_TRUE(pen_fits(ColourMode::ansi16, 0x1E, ScreenCell{' ', 0x17}));
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, 0x0E, ScreenCell{' ', 0x17}));
    // A visible glyph needs its foreground too: 14 is not 7.
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, 0x1E, ScreenCell{'x', 0x17}));
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, unknown_pen, ScreenCell{' ', 0x07}));
    EXPECT_TRUE(pen_fits(ColourMode::none, default_pen, ScreenCell{' ', 0x17}));
}

TEST(TerminalState, ASizeNotKnownIsThePictures) {
    TerminalState terminal;
    set_size(terminal, 0, 0);
    EXPECT_EQ(terminal.drawn_columns(), frame_columns);
    EXPECT_EQ(terminal.drawn_lines(), frame_lines);
    // The wider terminal is held to the picture's width, while the smaller line count stands.
    set_size(terminal, 100, 24);
    EXPECT_EQ(terminal.drawn_columns(), frame_columns);
    EXPECT_EQ(terminal.drawn_lines(), 24);
}

} // namespace
} // namespace mirl::platform
