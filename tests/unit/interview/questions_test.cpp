#include "interview/questions.hpp"
#include "interview_screens.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

TEST(WelcomeScreen, TextsStandOnTheirLinesInTheirColours) {
    TestConsole tc;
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
        EXPECT_EQ(trimmed_row(tc, line.row),
                  line.text.substr(0, line.text.find_last_not_of(' ') + 1))
            << "row " << line.row;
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
        EXPECT_EQ(tc.row_text(row).substr(20, p.answer.size()), p.answer);
        EXPECT_TRUE(all_in_colour(tc, row, 1, 20 + static_cast<int>(p.answer.size()), p.colour))
            << p.prompt;
        ++row;
    }
    EXPECT_EQ(answers.board_name, "Harbor Light BBS");
    EXPECT_EQ(answers.sysop_name, "Sam Example");
    EXPECT_EQ(answers.phone, "312-555-0147");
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

TEST(SystemMenu, TwoColumnsInAlternatingColoursAbovethePrompt) {
    TestConsole tc;
    show(tc, ask_system, "");
    EXPECT_EQ(trimmed_row(tc, 3), "Please choose the computer system that the BBS is running on:");
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_EQ(trimmed_row(tc, 5), "1.  Comodore 64/128                     8.  Apple Macintosh");
    EXPECT_EQ(trimmed_row(tc, 7), "3.  Commodore Amiga                     10. Atari ST");
    EXPECT_EQ(trimmed_row(tc, 11), "7.  Any UNIX (or Linux, 386BSD) system  14. None of the above");
    for (int row = 5; row <= 11; ++row) {
        const int colour = row % 2 == 1 ? 4 : 3;
        EXPECT_TRUE(all_in_colour(tc, row, 1, 40, colour)) << row;
    }
    EXPECT_EQ(colour_at(tc, 7, 53), 4); // the trailing blank of "Atari ST " is printed
    EXPECT_EQ(colour_at(tc, 7, 54), 7); // and nothing after it
    EXPECT_EQ(trimmed_row(tc, 12), "");
    EXPECT_EQ(tc.row_text(13).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 13, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 13);
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(SystemMenu, NoneOfTheAboveAsksForADescription) {
    TestConsole tc;
    show(tc, ask_system, "14\r");
    EXPECT_TRUE(line_is(tc, 3, "Please describe your system on the line below", 7));
    EXPECT_EQ(trimmed_row(tc, 4), "");
    EXPECT_TRUE(line_is(tc, 5, "1: ", 15));
    EXPECT_EQ(tc.screen().cursor_column, 4);

    for (const std::string_view description : {"Home-built Z80 box", ""}) {
        TestConsole answered;
        answered.keys.type("14\r" + std::string(description) + "\r");
        ApplicationAnswers answers;
        ask_system(answered.console, answers);
        EXPECT_EQ(answers.system_code, "??");
        EXPECT_EQ(answers.system_note, "System:  " + std::string(description));
    }
}

TEST(HoursMenu, FillsLinesOneTo24) {
    TestConsole tc;
    tc.keys.type("n\r");
    ApplicationAnswers answers;
    run_until_keys_run_out([&] { ask_hours(tc.console, answers); });
    EXPECT_EQ(tc.row_text(1).substr(0, 30), "MIRLList Application Generator");
    EXPECT_EQ(trimmed_row(tc, 2), "");
    EXPECT_TRUE(line_is(tc, 3, "Pick a time frame that is applicable to your BBS:", 15));
    const std::string_view letters = "ABCDEFGHIKLMNPQRUYZ!";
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
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        answers.hours_code = "k";
        ask_hours(tc.console, answers);
        EXPECT_EQ(answers.all_day_answer, c.all_day) << c.keys;
        EXPECT_EQ(answers.hours_code, c.code) << c.keys;
        EXPECT_EQ(answers.hours_note, c.note) << c.keys;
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
    const int colours[] = {15, 0, 1, 1, 9, 0, 15, 15};
    for (int i = 0; i < 8; ++i) {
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
    for (int item = 1; item <= 20; ++item) {
        const int row = 3 + item;
        const std::string line = trimmed_row(tc, row);
        EXPECT_EQ(line.size(), 69u) << line;
        EXPECT_EQ(line.substr(0, std::to_string(item).size() + 1), std::to_string(item) + ".");
        EXPECT_EQ(line.substr(49, 10), "Max rate =") << line;
        EXPECT_EQ(line.substr(65), " bps");
        EXPECT_TRUE(all_in_colour(tc, row, 1, 69, 5 - (item - 1) % 5)) << line;
    }
    EXPECT_EQ(tc.row_text(24).substr(0, 12), "Selection:  ");
    EXPECT_TRUE(all_in_colour(tc, 24, 1, 12, 15));
    EXPECT_EQ(tc.screen().cursor_row, 24);
    EXPECT_EQ(tc.screen().cursor_column, 13);
}

TEST(ModemMenu, WrongNumberClearsPausesOnceAndRedrawsTheWholeMenu) {
    TestConsole fresh;
    show(fresh, ask_modem, "");

    TestConsole tc;
    TextScreen at_pause;
    tc.keys.on_pause = [&] { at_pause = tc.screen(); };
    show(tc, ask_modem, "21\r");
    EXPECT_EQ(tc.keys.pauses, 1);
    EXPECT_EQ(tc.keys.waits, std::vector<std::chrono::milliseconds>{std::chrono::seconds{1}});
    EXPECT_EQ(at_pause.cursor_row, 5);
    for (int row = 2; row <= 25; ++row) {
        std::string text;
        for (int column = 1; column <= 80; ++column) {
            text += static_cast<char>(at_pause.at(row, column).character);
        }
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(text, row == 4 ? "Please enter a correct number." : "") << "row " << row;
    }
    EXPECT_EQ(at_pause.at(4, 1).attribute & 0x0F, 15);
    EXPECT_EQ(picture_difference(tc, fresh), "");
    EXPECT_EQ(tc.screen().cursor_row, 24);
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
    const int colours[] = {10, 14, 9, 11, 13, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(trimmed_row(tc, 7 + i), items[i]);
        EXPECT_TRUE(all_in_colour(tc, 7 + i, 1, static_cast<int>(items[i].size()), colours[i]));
    }
    EXPECT_EQ(trimmed_row(tc, 13), "");
    EXPECT_EQ(trimmed_row(tc, 14), "Selection:");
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
        answers.lines_code = "X";
        ask_lines(tc.console, answers);
        EXPECT_EQ(answers.multinode_answer, c.multinode);
        EXPECT_EQ(answers.lines_code, c.lines_code) << c.keys;
        EXPECT_EQ(trimmed_row(tc, 5), "") << "no lines menu after " << c.keys;
    }
}

// Every menu asks again after a number that is not on it; all but the modem
// menu answer under the prompt and leave the menu on the screen.
TEST(Menus, NumbersNotOnTheMenuAreAnsweredUnderThePrompt) {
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
        const Menu& menu;
        std::string_view number;
    };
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
    for (const Case& c : cases) {
        TestConsole tc;
        tc.keys.type(c.keys);
        ApplicationAnswers answers;
        c.question(tc.console, answers);
        EXPECT_EQ(answers.*c.field, c.code) << c.keys;
        EXPECT_TRUE(tc.keys.queue.empty()) << c.keys;
    }
}

TEST(Menus, TheNumberTypedIsKept) {
    TestConsole tc;
    tc.keys.type("9\r3\r20\r21\r11\ry\r7\r4\r");
    ApplicationAnswers answers;
    ask_system(tc.console, answers);
    ask_uart(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_modem(tc.console, answers);
    ask_lines(tc.console, answers);
    EXPECT_EQ(answers.system_choice, 9);
    EXPECT_EQ(answers.uart_choice, 3);
    EXPECT_EQ(answers.modem_choice, 11);
    EXPECT_EQ(answers.lines_choice, 4);
    EXPECT_EQ(answers.multinode_answer, "Y");
}

TEST(CommentScreen, TextsColoursAndFivePrompts) {
    TestConsole tc;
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
    int row = 3;
    for (const std::string_view text : expected) {
        EXPECT_EQ(trimmed_row(tc, row), text) << "row " << row;
        if (!text.empty() && row < 10) {
            EXPECT_TRUE(all_in_colour(tc, row, 1, static_cast<int>(text.size()), 7)) << row;
        }
        ++row;
    }
    EXPECT_TRUE(all_in_colour(tc, 10, 1, 8, 7));
    EXPECT_TRUE(all_in_colour(tc, 10, 9, 4, 12)); // " NO "
    EXPECT_TRUE(all_in_colour(tc, 10, 13, 35, 7));
    for (int prompt_row = 12; prompt_row <= 16; ++prompt_row) {
        EXPECT_TRUE(all_in_colour(tc, prompt_row, 1, 3, 15));
    }
    EXPECT_EQ(answers.comment_1, "Adult section: none");
    EXPECT_EQ(answers.comment_2, "Two message networks carried");
    EXPECT_EQ(answers.comment_3, "");
    EXPECT_EQ(answers.comment_5, "");
}

} // namespace
} // namespace mirl::test
