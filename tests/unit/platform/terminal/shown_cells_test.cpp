/*
 * Checks the two questions that let a painter skip output. looks_same asks whether a cell already
 * on the screen can stay, and pen_fits whether the current pen can draw a cell without a change.
 * Both judge by what is visible, so the foreground of a blank does not count.
 */
#include "platform/terminal/shown_cells.hpp"

#include <gtest/gtest.h>

namespace mirl::platform {
namespace {

TEST(ShownCells, BlanksAreAlikeByTheirBackgroundAlone) {
    struct Case {
        ColourMode mode;
        std::optional<ScreenCell> shown;
        ScreenCell wanted;
        bool same;
    };
    // An empty optional is a cell whose content is unknown; it equals nothing, not even a blank.
    const Case cases[] = {
        {ColourMode::ansi16, ScreenCell{' ', 0x0E}, ScreenCell{' ', 0x07}, true},
        {ColourMode::ansi16, ScreenCell{' ', 0x17}, ScreenCell{' ', 0x07}, false},
        {ColourMode::ansi16, ScreenCell{'a', 0x0E}, ScreenCell{'a', 0x07}, false},
        {ColourMode::ansi16, ScreenCell{'a', 0x87}, ScreenCell{'a', 0x07}, true}, // blink unseen
        {ColourMode::ansi16, std::nullopt, ScreenCell{' ', 0x07}, false},
        {ColourMode::none, ScreenCell{' ', 0x17}, ScreenCell{' ', 0x07}, true},
        {ColourMode::none, ScreenCell{'a', 0x17}, ScreenCell{'b', 0x17}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looks_same(c.mode, c.shown, c.wanted), c.same)
            << int{c.wanted.character} << ' ' << int{c.wanted.attribute};
    }
}

// Pens 0x1E and 0x17 share background 1, so either draws the same blank; an 'x' needs the right
// foreground too.
TEST(ShownCells, ABlankFitsAnyKnownPenOfItsBackground) {
    EXPECT_TRUE(pen_fits(ColourMode::ansi16, 0x1E, ScreenCell{' ', 0x17}));
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, 0x0E, ScreenCell{' ', 0x17}));
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, 0x1E, ScreenCell{'x', 0x17}));
    EXPECT_FALSE(pen_fits(ColourMode::ansi16, unknown_pen, ScreenCell{' ', 0x07}));
    EXPECT_TRUE(pen_fits(ColourMode::none, default_pen, ScreenCell{' ', 0x17}));
}

} // namespace
} // namespace mirl::platform
