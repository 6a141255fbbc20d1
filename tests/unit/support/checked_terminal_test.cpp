// The checked terminal that only looks where something changed must still
// see every cell that is wrong: bytes sent behind the painter's back, and
// lines a scroll moved without the frame asking for it.
#include "checked_terminal.hpp"
#include "scratch_directory.hpp"
#include "scripted_interview.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace mirl {
namespace {

using platform::ColourMode;
using platform::CursorShapes;
using platform::GlyphMode;
using platform::TerminalProfile;

constexpr TerminalProfile ansi16_bce{ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr,
                                     true};
constexpr TerminalProfile no_colour{ColourMode::none, GlyphMode::utf8, CursorShapes::decscusr};

// A frame whose lines all differ, so that a line moved shows the wrong one,
// but the first and the last, which are blank: without colours those look
// as the blank lines a scroll brings, and only the moved lines are wrong.
platform::VideoFrame lettered_lines() {
    platform::VideoFrame frame;
    for (std::size_t row = 1; row + 1 < platform::frame_lines; ++row) {
        for (std::size_t column = 0; column < platform::frame_columns; ++column) {
            frame.cells[row][column] = {static_cast<std::uint8_t>('A' + (row + column) % 26), 0x07};
        }
    }
    return frame;
}

TEST(CheckedTerminal, LookingOnlyWhereSomethingChangedStillSeesEveryWrongCell) {
    struct Case {
        const char* what;
        const char* behind_its_back;
        int columns;
        int lines;
    };
    const Case cases[] = {
        {"a glyph written", "\x1b[7;9HZ", 80, 25},
        {"a line erased", "\x1b[3;1H\x1b[K", 80, 25},
        {"a scroll of the whole screen", "\x1b[25;1H\n", 80, 25},
        {"a scroll of a region", "\x1b[5;25r\x1b[25;1H\n\x1b[r", 80, 25},
        {"a scroll down", "\x1b[1;1H\x1bM", 80, 25},
        {"a scroll below the picture", "\x1b[30;1H\n", 100, 30},
        // Blank lines alike, where only the glyph's mark of a change shows it.
        {"a glyph written below the picture, then moved up",
         "\x1b[26;30r\x1b[28;5HZ\x1b[30;1H\n\x1b[r", 100, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CheckedTerminal checked(no_colour, c.columns, c.lines);
        checked.every_line = false;
        checked.reset();
        const platform::VideoFrame frame = lettered_lines();
        checked.present(frame);
        ASSERT_EQ(checked.failure, "");
        // The cursor put back where it was, so that only the cells are wrong.
        checked.terminal().feed(std::string("\x1b"
                                            "7") +
                                c.behind_its_back +
                                "\x1b"
                                "8");
        checked.present(frame);
        EXPECT_NE(checked.failure, "");
    }
}

// REP as the profile's terminal takes it: inside tmux only right after a
// glyph of one byte; without REP never.
TEST(CheckedTerminal, RepeatsOnlyTheGlyphsItsProfileRepeats) {
    using platform::RepeatedGlyphs;
    struct Case {
        RepeatedGlyphs repeat;
        GlyphMode glyphs;
        std::vector<std::string_view> sent; // one write each
        std::string_view taken;
    };
    const Case cases[] = {
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, {"A\x1b[3bZ"}, "A\x1b[3bZ"},
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, {"\xc3\xa9\x1b[3bZ"}, "\xc3\xa9Z"},
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, {"\xe2\x96\x91\x1b[b"}, "\xe2\x96\x91"},
        {RepeatedGlyphs::one_byte, GlyphMode::cp437, {"\xb0\x1b[3b"}, "\xb0\x1b[3b"},
        // Right after the glyph, and so after the write that ends in it.
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, {"A\x1b[m\x1b[3b"}, "A\x1b[m"},
        {RepeatedGlyphs::one_byte,
         GlyphMode::utf8,
         {"A\x1b"
          "7\x1b[3b"},
         "A\x1b"
         "7"},
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, {"A", "\x1b[3b"}, "A\x1b[3b"},
        {RepeatedGlyphs::none, GlyphMode::utf8, {"A\x1b[3bZ"}, "AZ"},
        {RepeatedGlyphs::all, GlyphMode::utf8, {"\xc3\xa9\x1b[3bZ"}, "\xc3\xa9\x1b[3bZ"},
    };
    for (const Case& c : cases) {
        test::RepeatedAs repeated_as(c.repeat, c.glyphs);
        std::string taken;
        for (const std::string_view bytes : c.sent) {
            taken += repeated_as(bytes);
        }
        EXPECT_EQ(taken, c.taken) << c.sent.front();
    }
}

TEST(CheckedTerminal, LookingOnlyWhereSomethingChangedPassesAWholeInterview) {
    const test::ScratchDirectory dir;
    for (const TerminalProfile profile : {ansi16_bce, no_colour}) {
        test::CheckedTerminal checked(profile);
        checked.every_line = false;
        EXPECT_EQ(test::run_whole_interview(checked, nullptr), 0);
        EXPECT_EQ(checked.failure, "");
    }
}

} // namespace
} // namespace mirl
