/*
 * Plays the contact and comment screens on a TestConsole and checks both what they show and the
 * ApplicationAnswers they fill. Keys are queued before the call, with "\r" ending each answer, and
 * the prompts take them in order. Screen rows and columns count from 1, while offsets into row
 * text count from 0.
 */
#include "interview/contact.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

TEST(WelcomeScreen, TextsStandOnTheirLinesInTheirColours) {
    TestConsole tc;
    // No keys are queued, so ask_contact gets no further than its first prompt and the screen
    // stays as it was at that moment.
    run_until_keys_run_out([&] {
        ApplicationAnswers answers;
        ask_contact(tc.console, answers);
    });
    struct Line {
        int row;
        int colour;
        std::string_view text;
    };
    const Line lines[] = {
        {3, 9, "MIRL Application Generator v1.0 Beta"},
        {5, 1, "Completed on April 4th, 1995"},
        {6, 0, ""},
        {7, 12, "Welcome to the MIRLList Application Generator.  Please answer the series of"},
        {8, 12, "questions if you want your BBS to appear in the MIRLList.  This should only"},
        {9, 12, "take about 5 minutes to complete."},
        {10, 0, ""},
        {11, 5, "Press CTRL-C to end this program without filling out an application."},
        {12, 0, ""},
        {13, 10, "Name of BBS      :  "},
    };
    for (const Line& line : lines) {
        // The expected text loses its trailing blanks to match the trimmed row. For an empty text
        // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
        EXPECT_EQ(trimmed_row(tc, line.row),
                  line.text.substr(0, line.text.find_last_not_of(' ') + 1))
            << "row " << line.row;
        // The colour check uses the full length, so the blanks after the colon of the prompt count
        // too. An empty line has no span to check.
        if (!line.text.empty()) {
            EXPECT_TRUE(
                all_in_colour(tc, line.row, 1, static_cast<int>(line.text.size()), line.colour))
                << "row " << line.row;
        }
    }
    // The credit line: the implementer's own words, in the same blue.
    EXPECT_FALSE(trimmed_row(tc, 4).empty());
    EXPECT_EQ(colour_at(tc, 4, 1), 1);
    EXPECT_LE(trimmed_row(tc, 4).size(), 80u);
    // The prompt on row 13 takes 20 columns, which puts the waiting cursor in column 21.
    EXPECT_EQ(tc.screen().cursor_row, 13);
    EXPECT_EQ(tc.screen().cursor_column, 21);
}

TEST(WelcomeScreen, EveryAnswerStartsInColumn21InThePromptsColour) {
    TestConsole tc;
    tc.keys.type("Harbor Light BBS\r312\r555\r0147\rSam Example\r");
    ApplicationAnswers answers;
    ask_contact(tc.console, answers);
    struct Prompt {
        std::string_view prompt;
        int colour;
        std::string_view answer;
    };
    const Prompt prompts[] = {
        {"Name of BBS      :  ", 10, "Harbor Light BBS"},
        {"Area Code        :  ", 11, "312"},
        {"Prefix           :  ", 12, "555"},
        {"Last 4 digits    :  ", 13, "0147"},
        {"Sysop's full name:  ", 14, "Sam Example"},
    };
    int row = 13;
    for (const Prompt& p : prompts) {
        EXPECT_EQ(tc.row_text(row).substr(0, 20), p.prompt);
        // Offset 20 is column 21, right after the prompt.
        EXPECT_EQ(tc.row_text(row).substr(20, p.answer.size()), p.answer);
        // Prompt and typed answer share one colour: for "312" the span is columns 1 to 23.
        EXPECT_TRUE(all_in_colour(tc, row, 1, 20 + static_cast<int>(p.answer.size()), p.colour))
            << p.prompt;
        ++row;
    }
    EXPECT_EQ(answers.board_name, "Harbor Light BBS");
    EXPECT_EQ(answers.sysop_name, "Sam Example");
    EXPECT_EQ(answers.phone, "312-555-0147");
    // The pad is 34 less the length of the board name: 34 - 16 = 18.
    EXPECT_EQ(answers.name_pad, 18);
}

TEST(WelcomeScreen, PhoneAndNamePadAreDerivedWithoutChecks) {
    struct Case {
        std::string board_name;
        std::string area_code;
        std::string prefix;
        std::string last_four;
        std::string phone;
        int name_pad;
    };
    // Nothing is refused or clamped: empty parts still get both hyphens, and a name of 40
    // characters gives 34 - 40 = -6.
    const Case cases[] = {
        {"", "", "", "", "--", 34},
        {std::string(34, 'N'), "312", "555", "0100", "312-555-0100", 0},
        {std::string(40, 'N'), "12", "5", "0", "12-5-0", -6},
    };
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.board_name + "\r" + c.area_code + "\r" + c.prefix + "\r" + c.last_four +
                     "\rSam\r");
        ApplicationAnswers answers;
        ask_contact(tc.console, answers);
        EXPECT_EQ(answers.phone, c.phone);
        EXPECT_EQ(answers.name_pad, c.name_pad) << c.board_name;
        EXPECT_EQ(answers.area_code, c.area_code);
        EXPECT_EQ(answers.prefix, c.prefix);
        EXPECT_EQ(answers.last_four, c.last_four);
    }
}

TEST(CommentScreen, TextsColoursAndFivePrompts) {
    TestConsole tc;
    // Five "\r" answer five prompts; the last three answers are empty.
    tc.keys.type("Adult section: none\rTwo message networks carried\r\r\r\r");
    ApplicationAnswers answers;
    ask_comments(tc.console, answers);
    const std::string_view expected[] = {
        "On the next five lines, please put any additional comments you would like:",
        "",
        "You might want to tell the editor of the MIRLList if your board is strictly",
        "for adults, whether there is an adult section or not, your FidoNET number,",
        "if you are a subscription based BBS, if you have Internet access, to what",
        "extent is your Internet access (i.e. just e-mail) etc.",
        "",
        "There is NO word-wrapping feature on this part!",
        "",
        "1: Adult section: none",
        "2: Two message networks carried",
        "3:",
        "4:",
        "5:",
    };
    // The first text stands on row 3, so the line with "NO" falls on row 10 and the prompts on
    // rows 12 to 16.
    int row = 3;
    for (const std::string_view text : expected) {
        EXPECT_EQ(trimmed_row(tc, row), text) << "row " << row;
        // Rows from 10 on are left out because they are not wholly in colour 7; the checks after
        // the loop cover them.
        if (!text.empty() && row < 10) {
            EXPECT_TRUE(all_in_colour(tc, row, 1, static_cast<int>(text.size()), 7)) << row;
        }
        ++row;
    }
    // The three spans join without a gap: columns 1 to 8, 9 to 12 and 13 to 47.
    EXPECT_TRUE(all_in_colour(tc, 10, 1, 8, 7));
    EXPECT_TRUE(all_in_colour(tc, 10, 9, 4, 12)); // " NO "
    EXPECT_TRUE(all_in_colour(tc, 10, 13, 35, 7));
    for (int prompt_row = 12; prompt_row <= 16; ++prompt_row) {
        // Three columns take in the digit, the colon and the blank after it, which the trimmed
        // text of an empty answer does not show.
        EXPECT_TRUE(all_in_colour(tc, prompt_row, 1, 3, 15));
    }
    EXPECT_EQ(answers.comment_1, "Adult section: none");
    EXPECT_EQ(answers.comment_2, "Two message networks carried");
    EXPECT_EQ(answers.comment_3, "");
    EXPECT_EQ(answers.comment_5, "");
}

} // namespace
} // namespace mirl::test
