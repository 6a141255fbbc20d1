/*
 * Drives ask_system with scripted keys, then reads the result back from the console screen and
 * from ApplicationAnswers. One test leaves the menu waiting at its prompt to check text, colours
 * and cursor. The other picks the last item, checks the description screen while it waits, and
 * then finishes the dialogue to see what is stored.
 */
#include "interview/system_menu.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

TEST(SystemMenu, TwoColumnsInAlternatingColoursAbovethePrompt) {
    TestConsole tc;
    show(tc, ask_system, "");
    EXPECT_EQ(trimmed_row(tc, 3), "Please choose the computer system that the BBS is running on:");
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_EQ(trimmed_row(tc, 5), "1.  Comodore 64/128                     8.  Apple Macintosh");
    EXPECT_EQ(trimmed_row(tc, 7), "3.  Commodore Amiga                     10. Atari ST");
    EXPECT_EQ(trimmed_row(tc, 11), "7.  Any UNIX (or Linux, 386BSD) system  14. None of the above");
    for (int row = 5; row <= 11; ++row) {
        // Colours go by screen row: row 5, with items 1 and 8, is in 4, and row 6 is in 3.
        const int colour = row % 2 == 1 ? 4 : 3;
        EXPECT_TRUE(all_in_colour(tc, row, 1, 40, colour)) << row;
    }
    EXPECT_EQ(colour_at(tc, 7, 53), 4); // the trailing blank of "Atari ST " is printed
    EXPECT_EQ(colour_at(tc, 7, 54), 7); // and nothing after it
    EXPECT_EQ(trimmed_row(tc, 12), "");
    EXPECT_EQ(tc.row_text(13).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 13, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 13);
    // The prompt and its two blanks fill columns 1 to 12, so typing starts at 13.
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(SystemMenu, NoneOfTheAboveAsksForADescription) {
    TestConsole tc;
    show(tc, ask_system, "14\r");
    EXPECT_TRUE(line_is(tc, 3, "Please describe your system on the line below", 7));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_TRUE(line_is(tc, 5, "1: ", 15));
    EXPECT_EQ(tc.screen().cursor_column, 4);

    // An empty description is accepted: the note is then the bare prefix, and the code is the same
    // either way.
    for (const std::string_view description : {"Home-built Z80 box", ""}) {
        TestConsole answered;
        answered.keys.type("14\r" + std::string(description) + "\r");
        ApplicationAnswers answers;
        ask_system(answered.console, answers);
        EXPECT_EQ(answers.system_code, "??");
        EXPECT_EQ(answers.system_note, "System:  " + std::string(description));
    }
}

} // namespace
} // namespace mirl::test
