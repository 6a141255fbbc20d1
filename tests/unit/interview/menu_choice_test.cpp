/*
 * Checks how the numbered menus of the interview treat the number typed. Questions are passed
 * around as function pointers, so one table of cases can drive several menus through the same
 * assertions. Rejected numbers are checked on the screen as the menu waits again; accepted ones
 * are checked in ApplicationAnswers, as a code string and as the number itself.
 */
#include "interview/lines_menu.hpp"
#include "interview/modem_menu.hpp"
#include "interview/system_menu.hpp"
#include "interview/uart_menu.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

// Every menu asks again after a number that is not on it; all but the modem
// menu answer under the prompt and leave the menu on the screen.
TEST(Menus, NumbersNotOnTheMenuAreAnsweredUnderThePrompt) {
    // What differs between the menus under test. The checks below place everything else relative
    // to prompt_row, so a menu that gains an item needs a new prompt_row here.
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
    const Menu lines{ask_lines,
                     "y\r",
                     14,
                     "Is your BBS a multi-node BBS? y",
                     7,
                     "1.  2-3 lines",
                     "Please enter a number between 1 to 6"};
    struct Case {
        // A reference, so the Menu objects above must be declared before the cases and live as
        // long as they do.
        const Menu& menu;
        std::string_view number;
    };
    const Case cases[] = {
        {system, "0"}, {system, "15"}, {system, "-1"}, {system, ""}, {uart, "4"},
        {uart, "0"},   {uart, "-3"},   {lines, "7"},   {lines, "0"},
    };
    for (const Case& c : cases) {
        const Menu& menu = c.menu;
        // The message differs from menu to menu, so together with the number it tells which case
        // failed.
        SCOPED_TRACE(std::string(menu.message) + " after \"" + std::string(c.number) + "\"");
        TestConsole tc;
        show(tc, menu.question, std::string(menu.before) + std::string(c.number) + "\r");
        EXPECT_EQ(trimmed_row(tc, 3), menu.title);
        EXPECT_EQ(trimmed_row(tc, menu.first_item_row), menu.first_item) << "menu still shown";
        const int row = menu.prompt_row;
        // The prompt fills columns 1 to 12 and the number is echoed from column 13. For the empty
        // answer the comparison covers the bare prompt.
        EXPECT_EQ(tc.row_text(row).substr(0, 12 + c.number.size()),
                  "Selection:  " + std::string(c.number));
        EXPECT_EQ(trimmed_row(tc, row + 1), "");
        EXPECT_TRUE(line_is(tc, row + 2, menu.message, 15));
        EXPECT_EQ(trimmed_row(tc, row + 3), "");
        // The second prompt comes four rows below the first: for the system menu the prompts are
        // on rows 13 and 17, with the message on row 15.
        EXPECT_TRUE(line_is(tc, row + 4, "Selection:  ", 15));
        EXPECT_EQ(tc.screen().cursor_row, row + 4);
        EXPECT_EQ(tc.screen().cursor_column, 13);
        // Unlike the modem menu, these menus go on to the new prompt without a pause.
        EXPECT_EQ(tc.keys.pauses, 0);
    }
}

TEST(Menus, NumbersBecomeTheirCodes) {
    using Field = std::string ApplicationAnswers::*;
    // The pointer to member names the string of ApplicationAnswers that the question should fill,
    // so one loop can check four different fields.
    struct Case {
        Question question;
        std::string_view keys;
        Field field;
        std::string_view code;
    };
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
    // Some scripts include a refused number first: in "y\r7\r2\r" the "y" opens the lines menu, 7
    // is turned down and 2 gives "M".
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        c.question(tc.console, answers);
        EXPECT_EQ(answers.*c.field, c.code) << c.keys;
        // Leftover keys would mean that the question returned before reading its last answer.
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(Menus, TheNumberTypedIsKept) {
    TestConsole tc;
    // The questions share one queue, so the order of the calls below must match the keys: 9 for
    // the system, 3 for the UART, 20 for the first modem call, 21 and 11 for the second, then "y",
    // 7 and 4 for the lines.
    tc.keys.type("9\r3\r20\r21\r11\ry\r7\r4\r");
    ApplicationAnswers answers;
    ask_system(tc.console, answers);
    ask_uart(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_lines(tc.console, answers);
    EXPECT_EQ(answers.system_choice, 9);
    EXPECT_EQ(answers.uart_choice, 3);
    // The second call replaces the 20, and the refused 21 does not stay behind.
    EXPECT_EQ(answers.modem_choice, 11);
    EXPECT_EQ(answers.lines_choice, 4);
    EXPECT_EQ(answers.multinode_answer, "Y");
}

} // namespace
} // namespace mirl::test
