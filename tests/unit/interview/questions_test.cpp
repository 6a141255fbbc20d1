/*
 * Runs the interview's questions on a test console with scripted keys, then checks the answers
 * they store and the screens they leave. Keys are queued before a question starts, with "\r"
 * ending an answer, and the question writes into an ApplicationAnswers that the test owns. Where a
 * question takes the last key and returns, the tests compare fields of that struct; where the
 * script stops short, they compare the screen as it stands waiting. Most tests walk a table of
 * cases and build a fresh console for each row, so neither keys nor screen carry over.
 */
#include "golden_screen.hpp"
#include "interview/questions.hpp"
#include "interview_screens.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

// Pins the prompts to rows 13 to 17 and ties each one to its own colour, which the typed answer
// shares.
TEST(WelcomeScreen, EveryAnswerStartsInColumn21InThePromptsColour) {
    TestConsole tc;
    // One "\r" per prompt, in the order ask_contact asks: board name, area code, prefix, last four
    // digits, sysop.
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
        // row_text counts from 0 while columns count from 1, so the 20 characters of a prompt are
        // columns 1 to 20 and index 20 is column 21.
        EXPECT_EQ(tc.row_text(row).substr(0, 20), p.prompt);
        EXPECT_EQ(tc.row_text(row).substr(20, p.answer.size()), p.answer);
        // The range covers the prompt and the answer together: for "312" it ends at column 20 + 3
        // = 23.
        EXPECT_TRUE(all_in_colour(tc, row, 1, 20 + static_cast<int>(p.answer.size()), p.colour))
            << p.prompt;
        ++row;
    }
    EXPECT_EQ(answers.board_name, "Harbor Light BBS");
    EXPECT_EQ(answers.sysop_name, "Sam Example");
    EXPECT_EQ(answers.phone, "312-555-0147");
    // The pad is 34 less the length of the board name: "Harbor Light BBS" has 16 characters, so 34
    // - 16 = 18.
    EXPECT_EQ(answers.name_pad, 18);
}

// Short or empty parts are accepted as typed and joined with hyphens, so four empty answers still
// give the phone "--". The pad is not clamped at zero either: a name of 40 characters gives 34 -
// 40 = -6, so code that uses name_pad must reckon with a negative value.
TEST(WelcomeScreen, PhoneAndNamePadAreDerivedWithoutChecks) {
    struct Case {
        std::string board_name;
        std::string area_code;
        std::string prefix;
        std::string last_four;
        std::string phone;
        int name_pad;
    };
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

// Each question's screens as the user sees them while it waits for keys,
// against their fixtures.
TEST(QuestionScreens, StandAsTheirFixtures) {
    // The keys lead to the screen under test and stop there; an empty string means the question's
    // first screen.
    struct Case {
        Question question;
        std::string_view keys;
        std::string_view fixture;
    };
    const Case cases[] = {
        // The welcome texts stand on their lines in their colours.
        {ask_contact, "", "welcome"},
        // Two columns in alternating colours above the prompt; the trailing
        // blank of "Atari ST " is printed, in the colour of its line.
        {ask_system, "", "system_menu"},
        // None of the above asks for a description.
        {ask_system, "14\r", "system_description"},
        // The question stands alone on its screen.
        {ask_hours, "", "hours_question"},
        // The menu fills lines 1 to 24.
        {ask_hours, "n\r", "hours_menu"},
        // Other times are described on their own screen.
        {ask_hours, "n\r!\r", "hours_description"},
        // The items, a hint and the prompt.
        {ask_uart, "", "uart_menu"},
        // The menu fills lines 1 to 24, the rates in column 50.
        {ask_modem, "", "modem_menu"},
        // Yes shows the menu below the question.
        {ask_lines, "y\r", "lines_menu"},
    };
    for (const Case& c : cases) {
        TestConsole tc;
        show(tc, c.question, c.keys);
        EXPECT_TRUE(matches_fixture(tc.screen(), c.fixture));
    }
}

TEST(SystemMenu, NoneOfTheAboveAsksForADescription) {
    for (const std::string_view description : {"Home-built Z80 box", ""}) {
        TestConsole answered;
        answered.keys.type("14\r" + std::string(description) + "\r");
        ApplicationAnswers answers;
        ask_system(answered.console, answers);
        EXPECT_EQ(answers.system_code, "??");
        EXPECT_EQ(answers.system_note, "System:  " + std::string(description));
    }
}

// The first answer is kept in upper case and the hours code in lower case. Only a single y or n,
// in either case, decides anything: y stores "*", n opens the menu, and "yes" or an empty line
// leaves the old code alone. An empty choice in the menu does overwrite the code, with "".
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
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        // A value no case would produce by itself, so that "left untouched" can be told from "set
        // to empty".
        answers.hours_code = "k";
        ask_hours(tc.console, answers);
        EXPECT_EQ(answers.all_day_answer, c.all_day) << c.keys;
        EXPECT_EQ(answers.hours_code, c.code) << c.keys;
        EXPECT_EQ(answers.hours_note, c.note) << c.keys;
        // An empty queue shows that the question read the whole script, so a follow-up screen that
        // was wrongly skipped would be noticed by its unread keys.
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(ModemMenu, WrongNumberClearsPausesOnceAndRedrawsTheWholeMenu) {
    // The menu drawn once with no wrong answer, kept as the picture that the redrawn menu must
    // equal.
    TestConsole fresh;
    show(fresh, ask_modem, "");

    TestConsole tc;
    TextScreen at_pause;
    // The message is gone again once the menu is redrawn, so the screen has to be copied during
    // the pause. The hook must be set before show runs the question.
    tc.keys.on_pause = [&] { at_pause = tc.screen(); };
    // 21 is one past the last number on the modem menu.
    show(tc, ask_modem, "21\r");
    EXPECT_EQ(tc.keys.pauses, 1);
    EXPECT_EQ(tc.keys.waits, std::vector<std::chrono::milliseconds>{std::chrono::seconds{1}});
    EXPECT_EQ(at_pause.cursor_row, 5);
    // Every row from 2 down must be blank but for the message, which shows that the menu was
    // cleared before the pause and not just written over.
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(trimmed_line_text(at_pause, row),
                  row == 4 ? "Please enter a correct number." : "")
            << "row " << row;
    }
    // The low four bits of the attribute are the foreground colour; 15 is bright white.
    EXPECT_EQ(at_pause.at(4, 1).attribute & 0x0F, 15);
    EXPECT_EQ(picture_difference(tc, fresh), "");
    EXPECT_EQ(tc.screen().cursor_row, 24);
}

// Answering n clears the code and y would open the menu, which other tests cover. Anything else,
// "yes" included, is stored in upper case and leaves the earlier code standing.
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
        answers.lines_code = "X";
        ask_lines(tc.console, answers);
        EXPECT_EQ(answers.multinode_answer, c.multinode);
        EXPECT_EQ(answers.lines_code, c.lines_code) << c.keys;
        // The menu would put text on row 5, so a blank row there means it was not drawn.
        EXPECT_EQ(trimmed_row(tc, 5), "") << "no lines menu after " << c.keys;
    }
}

// Every menu asks again after a number that is not on it; all but the modem
// menu answer under the prompt and leave the menu on the screen.
TEST(Menus, NumbersNotOnTheMenuAreAnsweredUnderThePrompt) {
    // What stays on the screen after a refused number, and where, for one menu. The rows differ
    // because the menus differ in length.
    struct Menu {
        Question question;
        std::string_view before; // keys that lead to the menu
        int prompt_row;
        std::string_view title; // on line 3
        int first_item_row;
        std::string_view first_item;
        std::string_view message;
    };
    const Menu system{ask_system,
                      "",
                      13,
                      "Please choose the computer system that the BBS is running on:",
                      5,
                      "1.  Comodore 64/128                     8.  Apple Macintosh",
                      "Please choose a number between 1 and 14"};
    const Menu uart{ask_uart,
                    "",
                    10,
                    "Please pick the UART Settings that apply to your board:",
                    5,
                    "1.  7 - 1 - Odd Parity",
                    "Please select a number between 1 and 3"};
    // This title is the yes/no question itself, which ends in the echoed "y" because the menu
    // opens below it.
    const Menu lines{ask_lines,
                     "y\r",
                     14,
                     "Is your BBS a multi-node BBS? y",
                     7,
                     "1.  2-3 lines",
                     "Please enter a number between 1 to 6"};
    struct Case {
        // A reference, so the menus above must outlive the table of cases.
        const Menu& menu;
        std::string_view number;
    };
    // The numbers lie just outside each range, such as 0 and 15 for a menu of 1 to 14; the empty
    // answer is refused in the same way.
    const Case cases[] = {
        {system, "0"}, {system, "15"}, {system, "-1"}, {system, ""}, {uart, "4"},
        {uart, "0"},   {uart, "-3"},   {lines, "7"},   {lines, "0"},
    };
    for (const Case& c : cases) {
        const Menu& menu = c.menu;
        SCOPED_TRACE(std::string(menu.message) + " after \"" + std::string(c.number) + "\"");
        TestConsole tc;
        show(tc, menu.question, std::string(menu.before) + std::string(c.number) + "\r");
        EXPECT_EQ(trimmed_row(tc, 3), menu.title);
        EXPECT_EQ(trimmed_row(tc, menu.first_item_row), menu.first_item) << "menu still shown";
        const int row = menu.prompt_row;
        // "Selection:  " is 12 characters long, so the refused number must still stand right
        // behind the old prompt.
        EXPECT_EQ(tc.row_text(row).substr(0, 12 + c.number.size()),
                  "Selection:  " + std::string(c.number));
        EXPECT_EQ(trimmed_row(tc, row + 1), "");
        // The message comes two rows below the old prompt and the new prompt two rows below that:
        // for the system menu, rows 13, 15 and 17.
        EXPECT_TRUE(line_is(tc, row + 2, menu.message, 15));
        EXPECT_EQ(trimmed_row(tc, row + 3), "");
        EXPECT_TRUE(line_is(tc, row + 4, "Selection:  ", 15));
        EXPECT_EQ(tc.screen().cursor_row, row + 4);
        // Column 13 is the first one after the 12 characters of the prompt.
        EXPECT_EQ(tc.screen().cursor_column, 13);
        EXPECT_EQ(tc.keys.pauses, 0);
    }
}

TEST(Menus, NumbersBecomeTheirCodes) {
    using Field = std::string ApplicationAnswers::*;
    struct Case {
        Question question;
        std::string_view keys;
        // A pointer to the member that the question should set, which lets one table serve four
        // questions with different result fields.
        Field field;
        std::string_view code;
    };
    // The cases take numbers from the ends and the middle of the menus, and two of them give a
    // refused number first to show that the next one still counts.
    const Case cases[] = {
        {ask_system, "1\r", &ApplicationAnswers::system_code, "64"},
        {ask_system, "9\r", &ApplicationAnswers::system_code, "PC"},
        {ask_system, "10\r", &ApplicationAnswers::system_code, "ST"},
        {ask_system, "9.6\r", &ApplicationAnswers::system_code, "ST"}, // rounded to 10
        {ask_system, "13\r", &ApplicationAnswers::system_code, "VX"},
        {ask_system, "0\r12\r", &ApplicationAnswers::system_code, "TR"},
        {ask_uart, "1\r", &ApplicationAnswers::uart_code, "0"}, // the digit, not the letter
        {ask_uart, "2\r", &ApplicationAnswers::uart_code, "7"},
        {ask_uart, "3\r", &ApplicationAnswers::uart_code, "8"},
        {ask_modem, "1\r", &ApplicationAnswers::modem_code, "B"},
        {ask_modem, "3\r", &ApplicationAnswers::modem_code, "*"},
        {ask_modem, "11\r", &ApplicationAnswers::modem_code, "#"},
        {ask_modem, "17\r", &ApplicationAnswers::modem_code, "'"},
        {ask_modem, "18\r", &ApplicationAnswers::modem_code, "-"},
        {ask_modem, "20\r", &ApplicationAnswers::modem_code, "!"},
        {ask_lines, "y\r1\r", &ApplicationAnswers::lines_code, "S"},
        {ask_lines, "Y\r4\r", &ApplicationAnswers::lines_code, "H"},
        {ask_lines, "y\r6\r", &ApplicationAnswers::lines_code, "I"},
        {ask_lines, "y\r7\r2\r", &ApplicationAnswers::lines_code, "M"},
    };
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        c.question(tc.console, answers);
        // The member access c.field binds tighter than .*, so this reads the field chosen by the
        // case from answers.
        EXPECT_EQ(answers.*c.field, c.code) << c.keys;
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(Menus, TheNumberTypedIsKept) {
    TestConsole tc;
    // The calls below share this one queue, so their order must match it: 9 for the system, 3 for
    // the UART, 20 for the first modem question, 21 (refused) and 11 for the second, then y, 7
    // (refused) and 4 for the lines.
    tc.keys.type("9\r3\r20\r21\r11\ry\r7\r4\r");
    ApplicationAnswers answers;
    ask_system(tc.console, answers);
    ask_uart(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_lines(tc.console, answers);
    EXPECT_EQ(answers.system_choice, 9);
    EXPECT_EQ(answers.uart_choice, 3);
    // The second run replaced the 20 of the first, and the refused 21 did not stick.
    EXPECT_EQ(answers.modem_choice, 11);
    EXPECT_EQ(answers.lines_choice, 4);
    EXPECT_EQ(answers.multinode_answer, "Y");
}

TEST(CommentScreen, TextsColoursAndFivePrompts) {
    TestConsole tc;
    // Two comments and three empty lines make the five answers; an empty line does not end the
    // screen early.
    tc.keys.type("Adult section: none\rTwo message networks carried\r\r\r\r");
    ApplicationAnswers answers;
    ask_comments(tc.console, answers);
    EXPECT_TRUE(matches_fixture(tc.screen(), "comments"));
    EXPECT_EQ(answers.comment_1, "Adult section: none");
    EXPECT_EQ(answers.comment_2, "Two message networks carried");
    EXPECT_EQ(answers.comment_3, "");
    EXPECT_EQ(answers.comment_5, "");
}

} // namespace
} // namespace mirl::test
