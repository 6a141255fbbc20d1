/*
 * Drives TextScreen through printing, scrolling, colours, clearing and teletype output, then reads
 * back its cells, cursor and attribute. Each test works on a screen from fresh_screen, so nothing
 * carries over between tests. Rows and columns count from 1 on 25 lines of 80. print_text leaves
 * the cursor in column 81 after filling a line and wraps only when more output comes, while
 * teletype_write wraps at once.
 */
#include "console/run_time_error.hpp"
#include "console/text_screen.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl {
namespace {

using test::line_text;

TextScreen fresh_screen() {
    TextScreen screen;
    screen.reset();
    return screen;
}

struct Position {
    int row;
    int column;
};

Position cursor(const TextScreen& screen) {
    return {screen.cursor_row, screen.cursor_column};
}

bool operator==(Position a, Position b) {
    return a.row == b.row && a.column == b.column;
}

TEST(PrintText, ThirtyAndFiftyFillOneLineWithoutEmptyLine) {
    TextScreen screen = fresh_screen();
    screen.print_text(std::string(30, 'a'), false);
    screen.print_text(std::string(50, 'b'), true);
    // 30 + 50 fills all 80 columns, and the line end uses up the pending wrap, so the cursor is on
    // row 2, not 3. The extra parentheses keep the comma in the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((cursor(screen) == Position{2, 1}));
    screen.print_text("", true);
    EXPECT_TRUE((cursor(screen) == Position{3, 1}));
    EXPECT_EQ(line_text(screen, 1), std::string(30, 'a') + std::string(50, 'b'));
}

TEST(PrintText, FitCheckMovesTextThatDoesNotFit) {
    struct Case {
        int filled;
        int length;
        Position start;
    };
    const Case cases[] = {
        {79, 6, {2, 1}},  // one column left, six characters: next line
        {79, 1, {1, 80}}, // one column left, one character: column 80
        {80, 1, {2, 1}},  // wrap pending: any text starts on the next line
        {0, 100, {1, 1}}, // from column 1 no line end, even when too long
        {4, 100, {2, 1}},
    };
    for (const Case& c : cases) {
        TextScreen screen = fresh_screen();
        screen.print_text(std::string(c.filled, 'x'), false);
        screen.print_text(std::string(c.length, 'y'), false);
        int row = 0;
        int column = 0;
        // The row stays 0 until the first 'y' turns up, which also ends the outer loop after the
        // inner break. With no 'y' at all, {0, 0} matches no expected start.
        for (int r = 1; r <= 3 && row == 0; ++r) {
            for (int col = 1; col <= 80; ++col) {
                if (screen.at(r, col).character == 'y') {
                    row = r;
                    column = col;
                    break;
                }
            }
        }
        EXPECT_TRUE((Position{row, column} == c.start)) << c.filled << "+" << c.length;
    }
}

TEST(PrintText, HundredCharactersContinueOnNextLine) {
    TextScreen screen = fresh_screen();
    screen.print_text(std::string(100, 'z'), false);
    EXPECT_EQ(line_text(screen, 2).substr(0, 21), std::string(20, 'z') + " ");
    EXPECT_TRUE((cursor(screen) == Position{2, 21}));
}

TEST(PrintText, EmptyTextAtPendingWrap) {
    TextScreen screen = fresh_screen();
    screen.print_text(std::string(80, 'x'), false);
    ASSERT_TRUE((cursor(screen) == Position{1, 81}));
    // Empty text without a line end must leave the wrap pending; only the line end below resolves
    // it.
    screen.print_text("", false);
    EXPECT_TRUE((cursor(screen) == Position{1, 81}));
    screen.print_text("", true);
    EXPECT_TRUE((cursor(screen) == Position{2, 1}));
}

TEST(NewLine, ScrollsOnlyTheWindow) {
    TextScreen screen = fresh_screen();
    screen.at(1, 1).character = '1';
    screen.at(24, 1).character = 'L';
    screen.at(25, 1).character = 'K';
    screen.set_colours(4, 1);
    screen.cursor_row = 24;
    // On row 24 the window of rows 1 to 24 moves up: 'L' goes to row 23, '1' is lost, and the new
    // row takes the current attribute, 1 * 16 + 4 = 0x14. Row 25 stays put.
    screen.new_line();
    EXPECT_TRUE((cursor(screen) == Position{24, 1}));
    EXPECT_EQ(screen.at(23, 1).character, 'L');
    EXPECT_EQ(screen.at(24, 1), (ScreenCell{' ', 0x14}));
    EXPECT_EQ(screen.at(25, 1).character, 'K');
    EXPECT_EQ(screen.at(1, 1).character, ' ');

    // From row 25 a new line also scrolls the window and brings the cursor back to row 24, so 'L'
    // moves on to row 22.
    screen.cursor_row = 25;
    screen.new_line();
    EXPECT_TRUE((cursor(screen) == Position{24, 1}));
    EXPECT_EQ(screen.at(22, 1).character, 'L');
}

TEST(SetColours, AttributeAndOmittedValues) {
    TextScreen screen = fresh_screen();
    screen.set_colours(14, 1);
    EXPECT_EQ(screen.attribute, 0x1E);
    // An omitted colour keeps its old value: foreground 14 survives here, background 0 in the next
    // call.
    screen.set_colours(std::nullopt, 0);
    EXPECT_EQ(screen.attribute, 0x0E);
    screen.set_colours(3, std::nullopt);
    EXPECT_EQ(screen.attribute, 0x03);
    // Foreground 20 is 16 + 4: the 16 becomes the top bit 0x80 and the 4 stays. Background 9 keeps
    // its low three bits, 1, giving 0x10.
    screen.set_colours(20, 9);
    EXPECT_EQ(screen.attribute, 0x80 + 0x10 + 4);
}

TEST(SetColours, OutOfRangeIsErrorFiveAndChangesNothing) {
    for (const auto& [fg, bg] : {std::pair{32, 0}, {-1, 0}, {7, 16}, {7, -1}}) {
        TextScreen screen = fresh_screen();
        screen.set_colours(2, 1);
        try {
            screen.set_colours(fg, bg);
            ADD_FAILURE() << fg << "," << bg;
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number, 5);
        }
        // Still 2 on 1, so neither colour may be stored before both are checked: {7, 16} must not
        // leave the 7 behind.
        EXPECT_EQ(screen.attribute, 0x12);
    }
}

TEST(ClearScreen, ClearsAllLinesInCurrentColoursOrDrawsKeyLine) {
    TextScreen screen = fresh_screen();
    screen.set_colours(15, 1);
    screen.clear_screen();
    EXPECT_EQ(screen.at(25, 80), (ScreenCell{' ', 0x1F}));
    EXPECT_EQ(screen.at(1, 1), (ScreenCell{' ', 0x1F}));
    screen.set_colours(std::nullopt, 0);
    screen.cursor_row = 7;
    screen.toggle_key_line();
    EXPECT_EQ(screen.cursor_row, 7);
    EXPECT_EQ(line_text(screen, 25), "1       2       3       4       5       6       7       8    "
                                     "   9       10      ");
    // Clearing with the key line on keeps it on row 25: ten fields of eight columns, the last from
    // offset 72.
    screen.clear_screen();
    EXPECT_EQ(line_text(screen, 25).substr(72), "10      ");
    screen.toggle_key_line();
    EXPECT_EQ(line_text(screen, 25), std::string(80, ' '));
}

TEST(Teletype, ControlBytesActAndWrapIsImmediate) {
    TextScreen screen = fresh_screen();
    screen.cursor_row = 3;
    // The backspace lets 'c' overwrite 'b', the tab goes from column 3 to 9 for 'X', and "line"
    // leaves the cursor in column 5 of row 4.
    EXPECT_EQ(screen.teletype_write("ab\bc\tX\r\nline\a"), 1);
    EXPECT_EQ(line_text(screen, 3).substr(0, 10), "ac      X ");
    EXPECT_TRUE((cursor(screen) == Position{4, 5}));
    screen.teletype_write("\r" + std::string(80, 'w'));
    EXPECT_TRUE((cursor(screen) == Position{5, 1}));
}

TEST(Teletype, ScrollsAllTwentyFiveLines) {
    TextScreen screen = fresh_screen();
    screen.at(25, 1).character = 'K';
    screen.cursor_row = 25;
    // Unlike new_line, a line feed here moves row 25 up too.
    screen.teletype_write("\n");
    EXPECT_EQ(screen.at(24, 1).character, 'K');
    EXPECT_EQ(screen.at(25, 1).character, ' ');
    EXPECT_EQ(screen.cursor_row, 25);
}

} // namespace
} // namespace mirl
