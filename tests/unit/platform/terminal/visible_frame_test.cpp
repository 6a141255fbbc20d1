/*
 * Checks how a 25-line picture is fitted to a terminal that may have only 24 lines. The first test
 * asks first_shown_line which picture line goes at the top, 1 or 2. The others pass that choice to
 * visible_frame, together with the one used for the previous picture, and check the cells, cursor
 * and scroll hint that come back. Each frame is built from scratch, so no state passes between
 * cases.
 */
#include "platform/terminal/visible_frame.hpp"

#include <gtest/gtest.h>
#include <string_view>

namespace mirl::platform {
namespace {

// Rows count from 1 as on the screen, while cells counts from 0. Nothing checks the bounds, so row
// must be at least 1 and the text must fit in its line. Only the characters change; the attributes
// keep their defaults.
void write(VideoFrame& frame, int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        frame.cells[static_cast<std::size_t>(row - 1)][i].character =
            static_cast<std::uint8_t>(text[i]);
    }
}

TEST(VisibleFrame, Line25IsShownOnlyWhenSomethingStandsThere) {
    struct Case {
        const char* name;
        int cursor_row;
        std::string_view line25;
        bool key_line_on;
        int lines;
        int first;
    };
    const Case cases[] = {
        {"a blank line 25", 13, "", false, 24, 1},
        {"the function-key line", 13, "1       2       3", true, 24, 1},
        {"an ending's text", 24, "Hit any key to return to system", false, 24, 2},
        {"the cursor on line 25", 25, "", false, 24, 2},
        {"25 lines show everything", 25, "Hit any key", false, 25, 1},
        {"a larger terminal", 25, "Hit any key", false, 50, 1},
        {"a terminal without a size", 25, "Hit any key", false, 0, 1},
        // Character 0 shows as a blank too.
        {"character 0", 3, std::string_view("\0 \0", 3), false, 24, 1},
    };
    for (const Case& c : cases) {
        VideoFrame frame;
        frame.cursor_row = c.cursor_row;
        frame.key_line_on = c.key_line_on;
        write(frame, 25, c.line25);
        EXPECT_EQ(first_shown_line(frame, c.lines), c.first) << c.name;
    }
}

TEST(VisibleFrame, LinesTwoTo25MoveUpWithTheCursor) {
    VideoFrame frame;
    write(frame, 1, "first");
    write(frame, 24, "Selection:  *Break*");
    write(frame, 25, "Hit any key to return to system");
    frame.cursor_row = 25;
    frame.cursor_column = 32;
    const VideoFrame shown = visible_frame(frame, 2, 2);
    EXPECT_EQ(shown.cells[22], frame.cells[23]);
    EXPECT_EQ(shown.cells[23], frame.cells[24]);
    EXPECT_EQ(shown.cells[24], VideoFrame{}.cells[24]);
    EXPECT_EQ(shown.cursor_row, 24);
    EXPECT_EQ(shown.cursor_column, 32);
    const VideoFrame same = visible_frame(frame, 1, 1);
    EXPECT_EQ(same.cells, frame.cells);
    EXPECT_EQ(same.cursor_row, 25);
}

// The scrolling, in the terminal's lines.
TEST(VisibleFrame, ScrollingIsSaidInTheTerminalsLines) {
    struct Case {
        ScrollHint picture;
        int previous_first;
        ScrollHint shown;
    };
    const Case cases[] = {
        // Already from line 2: the window's scroll leaves out line 1.
        {{1, 24, 1}, 2, {1, 23, 1}},
        {{1, 25, 2}, 2, {1, 24, 2}},
        {{1, 24, 0}, 2, {1, 24, 0}},
        // Newly from line 2: one line more, over all 24 lines.
        {{1, 24, 0}, 1, {1, 24, 1}},
        {{1, 25, 1}, 1, {1, 24, 2}},
        // More than the terminal holds: drawn anew.
        {{1, 25, 23}, 1, {1, 24, 0}},
    };
    for (const Case& c : cases) {
        VideoFrame frame;
        frame.cursor_row = 25;
        frame.scroll = c.picture;
        const ScrollHint got = visible_frame(frame, 2, c.previous_first).scroll;
        EXPECT_EQ(got.count, c.shown.count) << c.picture.bottom << ' ' << c.picture.count;
        // A count of 0 asks for no scroll, so its top and bottom are left unchecked.
        if (c.shown.count > 0) {
            EXPECT_EQ(got.top, c.shown.top);
            EXPECT_EQ(got.bottom, c.shown.bottom);
        }
    }
}

} // namespace
} // namespace mirl::platform
