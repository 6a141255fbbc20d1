/*
 * Checks the system, UART, modem and lines menus of the interview. The helper show() types keys
 * and runs a question until it needs more, which leaves its screen waiting for inspection; tests
 * that care about stored values call the question directly and let it return. The screen tests
 * compare text, colours and cursor position, and the tests named Menus run several questions
 * through shared tables by function pointer. Each test builds its own TestConsole, so no screen or
 * key queue carries over from one test to the next.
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

using Question = void (*)(Console&, ApplicationAnswers&);

// The screen of `question` as it waits for the answer after `keys`.
void show(TestConsole& tc, Question question, std::string_view keys) {
    // The keys must be queued before the question starts, since the run ends as soon as it asks
    // for a key that is not there.
    tc.keys.type(keys);
    // The answers are dropped when show() returns; a test that needs them has to call the question
    // itself.
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { question(tc.console, answers); });
}

TEST(SystemMenu, TwoColumnsInAlternatingColoursAbovethePrompt) {
    TestConsole tc;
    show(tc, ask_system, "");
    EXPECT_EQ(trimmed_row(tc, 3), "Please choose the computer system that the BBS is running on:");
    EXPECT_EQ(trimmed_row(tc, 4), "");
    // The left column is padded to 40 characters, so the right one starts in column 41. Items are
    // numbered down the columns: 1 to 7 on the left, 8 to 14 on the right.
    EXPECT_EQ(trimmed_row(tc, 5), "1.  Comodore 64/128                     8.  Apple Macintosh");
    EXPECT_EQ(trimmed_row(tc, 7), "3.  Commodore Amiga                     10. Atari ST");
    EXPECT_EQ(trimmed_row(tc, 11), "7.  Any UNIX (or Linux, 386BSD) system  14. None of the above");
    for (int row = 5; row <= 11; ++row) {
        // Odd rows have colour 4 and even rows colour 3, starting with 4 on row 5. Columns 1 to 40
        // take in the padding between the two columns too.
        const int colour = row % 2 == 1 ? 4 : 3;
        EXPECT_TRUE(all_in_colour(tc, row, 1, 40, colour)) << row;
    }
    // "10. Atari ST" takes columns 41 to 52, so column 53 holds the blank after it. A trimmed text
    // comparison cannot see that blank; its colour can.
    EXPECT_EQ(colour_at(tc, 7, 53), 4); // the trailing blank of "Atari ST " is printed
    EXPECT_EQ(colour_at(tc, 7, 54), 7); // and nothing after it
    EXPECT_EQ(trimmed_row(tc, 12), "");
    EXPECT_EQ(tc.row_text(13).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 13, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 13);
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(UartMenu, ItemsHintAndPrompt) {
    TestConsole tc;
    show(tc, ask_uart, "");
    const std::string_view rows[] = {
        "Please pick the UART Settings that apply to your board:",
        "",
        "1.  7 - 1 - Odd Parity",
        "2.  7 - 1 - Even Parity",
        "3.  8 - 1 - No Parity",
        "",
        "(If you are unsure, choose #3)",
        "Selection:",
    };
    // A 0 marks a blank row, whose colour is not checked. Item 3, the one the hint recommends, has
    // colour 9 where the other two have 1.
    const int colours[] = {15, 0, 1, 1, 9, 0, 15, 15};
    for (int i = 0; i < 8; ++i) {
        // Index 0 is screen row 3, so the prompt, index 7, lands on row 10.
        EXPECT_EQ(trimmed_row(tc, 3 + i), rows[i]);
        if (colours[i] != 0) {
            EXPECT_TRUE(all_in_colour(tc, 3 + i, 1, static_cast<int>(rows[i].size()), colours[i]))
                << rows[i];
        }
    }
}

TEST(ModemMenu, FillsLinesOneTo24WithTheRateInColumn50) {
    TestConsole tc;
    show(tc, ask_modem, "");
    EXPECT_EQ(tc.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(trimmed_row(tc, 2), "");
    EXPECT_TRUE(line_is(tc, 3, "Please choose the modem that your board uses:", 15));
    // Items 1 to 20 fill rows 4 to 23, which leaves row 24 for the prompt.
    for (int item = 1; item <= 20; ++item) {
        const int row = 3 + item;
        const std::string line = trimmed_row(tc, row);
        EXPECT_EQ(line.size(), 69u) << line;
        // The compared length grows with the number: two characters for "1.", three for "20.".
        EXPECT_EQ(line.substr(0, std::to_string(item).size() + 1), std::to_string(item) + ".");
        // Offset 49 is screen column 50, as substr counts from 0 and the screen from 1. The label
        // ends at offset 58, six characters are left for the rate, and " bps" closes the
        // 69-character line.
        EXPECT_EQ(line.substr(49, 10), "Max rate =") << line;
        EXPECT_EQ(line.substr(65), " bps");
        // Colours count down from 5 to 1 and start over: items 1 and 6 have colour 5, items 5 and
        // 20 colour 1.
        EXPECT_TRUE(all_in_colour(tc, row, 1, 69, 5 - (item - 1) % 5)) << line;
    }
    EXPECT_EQ(tc.row_text(24).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 24, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 24);
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(ModemMenu, WrongNumberClearsPausesOnceAndRedrawsTheWholeMenu) {
    // A menu that never saw a wrong number serves as the expected picture for the redrawn one.
    TestConsole fresh;
    show(fresh, ask_modem, "");

    TestConsole tc;
    TextScreen at_pause;
    // The message is gone once the menu is redrawn, so the screen has to be copied while the pause
    // is in progress. The hook must be set before show() runs the question.
    tc.keys.on_pause = [&] { at_pause = tc.screen(); };
    show(tc, ask_modem, "21\r");
    EXPECT_EQ(tc.keys.pauses, 1);
    // The message stands on row 4 and the cursor has moved on to the next line.
    EXPECT_EQ(at_pause.cursor_row, 5);
    // Checking the rows down to 25 shows that the old menu was cleared away before the pause. Row
    // 1 is left out of this check.
    for (int row = 2; row <= 25; ++row) {
        std::string text;
        for (int column = 1; column <= 80; ++column) {
            text += static_cast<char>(at_pause.at(row, column).character);
        }
        // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text
        // is erased and compares equal to "".
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(text, row == 4 ? "Please enter a correct number." : "") << "row " << row;
    }
    // The low four bits of a text attribute are the foreground colour; the mask leaves the
    // background out of the comparison.
    EXPECT_EQ(at_pause.at(4, 1).attribute & 0x0F, 15);
    EXPECT_EQ(picture_difference(tc, fresh), "");
    EXPECT_EQ(tc.screen().cursor_row, 24);
}

// Every menu asks again after a number that is not on it; all but the modem
// menu answer under the prompt and leave the menu on the screen.
TEST(Menus, NumbersNotOnTheMenuAreAnsweredUnderThePrompt) {
    // One record per menu. The expected positions of the message and the second prompt are derived
    // from prompt_row, so they are not repeated here.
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
    // "y" has to be answered first, which is why title holds the question with its echoed answer
    // and the items start on row 7.
    const Menu lines{ask_lines,
                     "y\r",
                     14,
                     "Is your BBS a multi-node BBS? y",
                     7,
                     "1.  2-3 lines",
                     "Please enter a number between 1 to 6"};
    struct Case {
        const Menu& menu;
        std::string_view number;
    };
    // The cases take the numbers just outside the range, a negative one and, for the system menu,
    // an empty answer.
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
        EXPECT_EQ(tc.row_text(row).substr(0, 12 + c.number.size()),
                  "Selection:  " + std::string(c.number));
        EXPECT_EQ(trimmed_row(tc, row + 1), "");
        // The message is separated by a blank row on both sides: for the UART menu the first
        // prompt is on row 10, the message on 12 and the next prompt on 14.
        EXPECT_TRUE(line_is(tc, row + 2, menu.message, 15));
        EXPECT_EQ(trimmed_row(tc, row + 3), "");
        EXPECT_TRUE(line_is(tc, row + 4, "Selection:  ", 15));
        EXPECT_EQ(tc.screen().cursor_row, row + 4);
        EXPECT_EQ(tc.screen().cursor_column, 13);
        EXPECT_EQ(tc.keys.pauses, 0);
    }
}

TEST(Menus, NumbersBecomeTheirCodes) {
    using Field = std::string ApplicationAnswers::*;
    // Each case pairs a question with the member it fills; a wrong pairing would still compile, as
    // the fields are all strings.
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
    // The question is called without show() because each script ends with an accepted number,
    // after which the question returns by itself.
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        c.question(tc.console, answers);
        // Member access binds tighter than .*, so c.field is read first and then applied to
        // answers.
        EXPECT_EQ(answers.*c.field, c.code) << c.keys;
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(Menus, TheNumberTypedIsKept) {
    TestConsole tc;
    // One script for five calls. Refused numbers, 21 for the modem and 7 for the lines, are
    // followed by the number that replaces them within the same call.
    tc.keys.type("9\r3\r20\r21\r11\ry\r7\r4\r");
    ApplicationAnswers answers;
    ask_system(tc.console, answers);
    ask_uart(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_lines(tc.console, answers);
    EXPECT_EQ(answers.system_choice, 9);
    EXPECT_EQ(answers.uart_choice, 3);
    // Asked twice, the modem question keeps the later answer: 20 from the first call gives way to
    // 11.
    EXPECT_EQ(answers.modem_choice, 11);
    EXPECT_EQ(answers.lines_choice, 4);
    EXPECT_EQ(answers.multinode_answer, "Y");
}

TEST(SystemMenu, NoneOfTheAboveAsksForADescription) {
    TestConsole tc;
    // The last item does not end the question: it opens a second screen that waits for a line of
    // text.
    show(tc, ask_system, "14\r");
    EXPECT_TRUE(line_is(tc, 3, "Please describe your system on the line below", 7));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_TRUE(line_is(tc, 5, "1: ", 15));
    // The prompt "1: " is three characters wide, so the description starts in column 4.
    EXPECT_EQ(tc.screen().cursor_column, 4);

    // An empty description is accepted as well and leaves the bare label in the note.
    for (const std::string_view description : {"Home-built Z80 box", ""}) {
        TestConsole answered;
        answered.keys.type("14\r" + std::string(description) + "\r");
        ApplicationAnswers answers;
        ask_system(answered.console, answers);
        EXPECT_EQ(answers.system_code, "??");
        EXPECT_EQ(answers.system_note, "System:  " + std::string(description));
    }
}

TEST(LinesMenu, YesShowsTheMenuBelowTheQuestion) {
    TestConsole tc;
    show(tc, ask_lines, "y\r");
    EXPECT_TRUE(line_is(tc, 3, "Is your BBS a multi-node BBS? y", 15));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_EQ(trimmed_row(tc, 5), "Please choose the number of lines that applies to your BBS:");
    EXPECT_EQ(trimmed_row(tc, 6), "");
    const std::string_view items[] = {"1.  2-3 lines",   "2.  4-7 lines",   "3.  8-15 lines",
                                      "4.  16-31 lines", "5.  32-63 lines", "6.  64+ lines"};
    // Listed by hand because the order follows no rule; index 0 belongs to row 7.
    const int colours[] = {10, 14, 9, 11, 13, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(trimmed_row(tc, 7 + i), items[i]);
        EXPECT_TRUE(all_in_colour(tc, 7 + i, 1, static_cast<int>(items[i].size()), colours[i]));
    }
    EXPECT_EQ(trimmed_row(tc, 13), "");
    EXPECT_EQ(trimmed_row(tc, 14), "Selection:");
    // Width 12 includes the two blanks after "Selection:" that the trimmed comparison above cannot
    // see.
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
    // A whole word is not taken for its first letter: "yes" is stored as "YES" but opens no menu
    // and keeps the seeded "X", while "n" and "N" clear it.
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        answers.lines_code = "X";
        ask_lines(tc.console, answers);
        EXPECT_EQ(answers.multinode_answer, c.multinode);
        EXPECT_EQ(answers.lines_code, c.lines_code) << c.keys;
        EXPECT_EQ(trimmed_row(tc, 5), "") << "no lines menu after " << c.keys;
    }
}

} // namespace
} // namespace mirl::test
