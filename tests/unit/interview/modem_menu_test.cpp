#include "interview/modem_menu.hpp"
#include "interview_screens.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::test {
namespace {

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
        // The colour falls from 5 to 1 over five items and then starts again, so item 6 looks like
        // item 1.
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
    // Copies the screen during the pause, as the redraw afterwards wipes the message.
    tc.keys.on_pause = [&] { at_pause = tc.screen(); };
    show(tc, ask_modem, "21\r");
    EXPECT_EQ(tc.keys.pauses, 1);
    // Exactly one wait of one second; the chrono conversion makes it 1000 ms.
    EXPECT_EQ(tc.keys.waits, std::vector<std::chrono::milliseconds>{std::chrono::seconds{1}});
    EXPECT_EQ(at_pause.cursor_row, 5);
    for (int row = 2; row <= 25; ++row) {
        std::string text;
        for (int column = 1; column <= 80; ++column) {
            text += static_cast<char>(at_pause.at(row, column).character);
        }
        // For a blank row npos + 1 wraps to 0 and the text becomes empty.
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(text, row == 4 ? "Please enter a correct number." : "") << "row " << row;
    }
    EXPECT_EQ(at_pause.at(4, 1).attribute & 0x0F, 15);
    // An empty difference means that the redrawn menu matches one shown for the first time.
    EXPECT_EQ(picture_difference(tc, fresh), "");
    EXPECT_EQ(tc.screen().cursor_row, 24);
}

} // namespace
} // namespace mirl::test
