/*
 * Checks the hours question of the interview, both what it draws and what it stores. The screen
 * tests run ask_hours on a TestConsole until the typed keys are used up, then inspect the screen
 * as it waits for input. The answer test types complete dialogues, lets ask_hours return and reads
 * the ApplicationAnswers it filled.
 */
#include "interview/hours.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

TEST(HoursMenu, FillsLinesOneTo24) {
    TestConsole tc;
    tc.keys.type("n\r");
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_hours(tc.console, answers); });
    EXPECT_EQ(tc.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(trimmed_row(tc, 2), "");
    EXPECT_TRUE(line_is(tc, 3, "Pick a time frame that is applicable to your BBS:", 15));
    // The letters skip J, O, S, T, V, W and X, so a row follows from the index and not from the
    // letter: K has index 9 and stands on row 13.
    const std::string_view letters = "ABCDEFGHIKLMNPQRUYZ!";
    // The colours restart at 9 after six items, then after five and again five, so i % 6 would
    // give the wrong colour from M on.
    const int colours[] = {9,  10, 11, 12, 13, 14, 9, 10, 11, 12,
                           13, 9,  10, 11, 12, 13, 9, 10, 11, 12};
    for (int i = 0; i < 20; ++i) {
        const int row = 4 + i;
        const std::string line = trimmed_row(tc, row);
        EXPECT_EQ(line.substr(0, 4), std::string(1, letters[i]) + ".  ") << line;
        EXPECT_TRUE(all_in_colour(tc, row, 1, static_cast<int>(line.size()), colours[i])) << line;
    }
    EXPECT_EQ(trimmed_row(tc, 6), "C.  6pm-6am Mo-Fr, 24 hrs Sa-Su");
    EXPECT_EQ(trimmed_row(tc, 23), "!.  Other times that have not been menioned");
    EXPECT_EQ(tc.row_text(24).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 24, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 24);
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(HoursMenu, TheQuestionStandsAloneOnItsScreen) {
    TestConsole tc;
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_hours(tc.console, answers); });
    const std::string_view prompt = "Is the BBS a 24-Hour BBS (excluding mail/maintenance)? ";
    EXPECT_TRUE(line_is(tc, 3, prompt, 15));
    // The prompt is 55 characters long with its trailing blank, so typing starts in column 56.
    EXPECT_EQ(tc.screen().cursor_column, static_cast<int>(prompt.size()) + 1);
}

TEST(HoursMenu, AnswersBecomeTheHoursCode) {
    struct Case {
        std::string_view keys;
        std::string_view all_day;
        std::string_view code; // the code held before was "k"
        std::string_view note;
    };
    const Case cases[] = {
        {"y\r", "Y", "*", ""},
        {"Y\r", "Y", "*", ""},
        {"n\rD\r", "N", "d", ""},
        {"n\rd\r", "N", "d", ""},
        {"n\rJ\r", "N", "j", ""},
        {"n\rMo-Fr\r", "N", "mo-fr", ""},
        {"n\r\r", "N", "", ""},
        {"n\r!\rWeekends only\r", "N", "?", "BBS Hours:  Weekends only"},
        {"n\r!\r\r", "N", "?", "BBS Hours:  "},
        {"yes\r", "YES", "k", ""},
        {"\r", "", "k", ""},
    };
    // Seeding "k" tells a cleared code from an untouched one: "n" and an empty choice give "",
    // while "yes" leaves "k". A choice is lowercased but not checked against the menu, so "J" and
    // "Mo-Fr" are stored too.
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        answers.hours_code = "k";
        ask_hours(tc.console, answers);
        EXPECT_EQ(answers.all_day_answer, c.all_day) << c.keys;
        EXPECT_EQ(answers.hours_code, c.code) << c.keys;
        EXPECT_EQ(answers.hours_note, c.note) << c.keys;
        // An empty queue shows that the description prompt took its own Enter, even a blank one.
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(HoursMenu, OtherTimesAreDescribedOnTheirOwnScreen) {
    TestConsole tc;
    tc.keys.type("n\r!\r");
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_hours(tc.console, answers); });
    EXPECT_TRUE(line_is(tc, 3, "On the line below, please enter the times your board is open:", 7));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_TRUE(line_is(tc, 5, "1: ", 15));
}

} // namespace
} // namespace mirl::test
