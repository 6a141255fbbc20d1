// Whether an in-memory terminal shows a frame: every cell's glyph, its
// colours (a blank shows only its background), the cursor, and nothing but
// default blanks beyond the 80x25 picture.
#pragma once

#include "blank_cell.hpp"
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/video_frame.hpp"
#include "virtual_terminal.hpp"

#include <gtest/gtest.h>

namespace mirl::test {

struct FrameCheck {
    bool colours = true;      // false: no colour may be sent at all
    bool cursor = true;       // position and visibility
    bool cursor_shape = true; // DECSCUSR, which the Linux console does not take
};

inline ::testing::AssertionResult shows_frame(const e2e::VirtualTerminal& terminal,
                                              const platform::VideoFrame& frame,
                                              FrameCheck check = {}) {
    for (int row = 1; row <= terminal.lines(); ++row) {
        for (int column = 1; column <= terminal.columns(); ++column) {
            const bool inside = row <= platform::frame_lines && column <= platform::frame_columns;
            const platform::ScreenCell want =
                inside ? frame.cells[row - 1][column - 1] : platform::ScreenCell{};
            const e2e::TerminalCell got = terminal.cell(row, column);
            const char32_t glyph = platform::cp437_glyph(want.character);
            const bool coloured = inside && check.colours;
            const int fg = coloured ? want.attribute & 15 : e2e::default_colour;
            const int bg = coloured ? (want.attribute >> 4) & 7 : e2e::default_colour;
            if (got.character != glyph || (!is_blank_glyph(glyph) && got.fg != fg) ||
                got.bg != bg) {
                return ::testing::AssertionFailure()
                       << "cell " << row << ',' << column << " shows U+" << std::hex
                       << static_cast<int>(got.character) << std::dec << " " << got.fg << " on "
                       << got.bg << ", the frame has U+" << std::hex << static_cast<int>(glyph)
                       << std::dec << " " << fg << " on " << bg << "\n"
                       << terminal.screen_text();
            }
        }
    }
    const e2e::CursorState cursor = terminal.cursor();
    if (check.cursor && (cursor.row != frame.cursor_row || cursor.column != frame.cursor_column ||
                         cursor.visible != frame.cursor_visible)) {
        return ::testing::AssertionFailure()
               << "cursor at " << cursor.row << ',' << cursor.column
               << (cursor.visible ? " shown" : " hidden") << ", the frame has " << frame.cursor_row
               << ',' << frame.cursor_column << (frame.cursor_visible ? " shown" : " hidden");
    }
    if (check.cursor && check.cursor_shape && frame.cursor_visible) {
        const int shape = frame.cursor_shape == platform::CursorShape::underline
                              ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                              : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (cursor.shape != shape) {
            return ::testing::AssertionFailure() << "cursor shape " << cursor.shape;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace mirl::test
