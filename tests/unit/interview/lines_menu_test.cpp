/*
 * Checks the multi-node question and the lines menu that follows a yes. One test stops ask_lines
 * at the menu and compares text and colours row by row; the other lets it return after answers
 * that open no menu and looks at the stored code.
 */
#include "interview/lines_menu.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

TEST(LinesMenu, YesShowsTheMenuBelowTheQuestion) {
    TestConsole tc;
    show(tc, ask_lines, "y\r");
    EXPECT_TRUE(line_is(tc, 3, "Is your BBS a multi-node BBS? y", 15));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_EQ(trimmed_row(tc, 5), "Please choose the number of lines that applies to your BBS:");
    EXPECT_EQ(trimmed_row(tc, 6), "");
    const std::string_view items[] = {"1.  2-3 lines",   "2.  4-7 lines",   "3.  8-15 lines",
                                      "4.  16-31 lines", "5.  32-63 lines", "6.  64+ lines"};
    // The colours follow no formula, so they are listed in item order, for rows 7 to 12.
    const int colours[] = {10, 14, 9, 11, 13, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(trimmed_row(tc, 7 + i), items[i]);
        EXPECT_TRUE(all_in_colour(tc, 7 + i, 1, static_cast<int>(items[i].size()), colours[i]));
    }
    EXPECT_EQ(trimmed_row(tc, 13), "");
    EXPECT_EQ(trimmed_row(tc, 14), "Selection:");
    // The prompt is 12 wide with its two trailing blanks, which trimmed_row drops but which carry
    // the colour as well.
    EXPECT_TRUE(all_in_colour(tc, 14, 1, 12, 15));
}

TEST(LinesMenu, OnlyYesAndNoDecideTheCode) {
    struct Case {
        std::string_view keys;
        std::string_view multinode;
        std::string_view lines_code; // the code held before was "X"
    };
    const Case cases[] = {
        {"n\r", "N", ""},      {"N\r", "N", ""}, {"maybe\r", "MAYBE", "X"},
        {"yes\r", "YES", "X"}, {"\r", "", "X"},
    };
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        // "X" makes the outcomes distinct: "n" clears the code, while "maybe", "yes" and a bare
        // Enter keep it.
        answers.lines_code = "X";
        ask_lines(tc.console, answers);
        EXPECT_EQ(answers.multinode_answer, c.multinode);
        EXPECT_EQ(answers.lines_code, c.lines_code) << c.keys;
        // Row 5 is where the menu's title would stand.
        EXPECT_EQ(trimmed_row(tc, 5), "") << "no lines menu after " << c.keys;
    }
}

} // namespace
} // namespace mirl::test
