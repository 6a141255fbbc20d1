/*
 * Pins the exact bytes of the escape sequences sent to the terminal, comparing whole strings, so a
 * redundant parameter fails as surely as a wrong one. Cursor moves and counted operations come
 * back as strings of their own, while the scroll region and pen changes are appended to a string
 * the caller passes in.
 */
#include "platform/terminal/terminal_sequences.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

// A row or column of 1 is the terminal's default, but the separator must stay when only the row is
// dropped: row 1, column 80 gives ";80", since "80" alone would be read as a row.
TEST(TerminalSequences, ParametersOfOneAreLeftOut) {
    struct Case {
        int row;
        int column;
        const char* bytes;
    };
    const Case cases[] = {
        {1, 1, "\x1b[H"}, {12, 1, "\x1b[12H"}, {1, 80, "\x1b[;80H"}, {25, 80, "\x1b[25;80H"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sequence::cup(c.row, c.column), c.bytes);
    }
    EXPECT_EQ(sequence::counted(sequence::Counted::cursor_back, 1), "\x1b[D");
    EXPECT_EQ(sequence::counted(sequence::Counted::erase_cells, 10), "\x1b[10X");
    EXPECT_EQ(sequence::counted(sequence::Counted::cursor_forward, 80), "\x1b[80C");
    EXPECT_EQ(sequence::counted(sequence::Counted::repeat, 79), "\x1b[79b");
    EXPECT_EQ(sequence::counted(sequence::Counted::insert_cells, 1), "\x1b[@");
    EXPECT_EQ(sequence::counted(sequence::Counted::delete_cells, 16), "\x1b[16P");
    // The region writes its top row even when it is 1, unlike the cursor position above.
    std::string region;
    sequence::append_region(region, 1, 24);
    EXPECT_EQ(region, "\x1b[1;24r");
}

TEST(TerminalSequences, PenChangesSendOnlyWhatChanges) {
    struct Case {
        ColourMode mode;
        // Pens are attribute bytes, background in the high four bits and foreground in the low
        // four (0x1E is 14 on 1), or the markers unknown_pen and default_pen.
        int from;
        int to;
        const char* bytes;
    };
    // From unknown_pen nothing can be assumed, so SGR 0 leads and both colours follow. A reset
    // also drops the background, which is why 0x0F to 0x07 sends 40 again though the background
    // stays 0.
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
        // Fresh for each case, as the call appends and earlier bytes would spoil the comparison.
        std::string out;
        sequence::append_pen_change(out, c.mode, c.from, c.to);
        EXPECT_EQ(out, c.bytes) << static_cast<int>(c.mode) << ": " << c.from << " -> " << c.to;
    }
}

} // namespace
} // namespace mirl::platform
