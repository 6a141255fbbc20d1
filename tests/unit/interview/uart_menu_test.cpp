/*
 * Shows the UART menu without typing anything and compares its eight rows, from screen row 3 on,
 * with the expected text and colours.
 */
#include "interview/uart_menu.hpp"
#include "interview_screens.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::test {
namespace {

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
    // One colour per row of text; 0 marks a blank row, whose colour is not checked. Item 3, the
    // one the hint recommends, stands out in 9.
    const int colours[] = {15, 0, 1, 1, 9, 0, 15, 15};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(trimmed_row(tc, 3 + i), rows[i]);
        if (colours[i] != 0) {
            EXPECT_TRUE(all_in_colour(tc, 3 + i, 1, static_cast<int>(rows[i].size()), colours[i]))
                << rows[i];
        }
    }
}

} // namespace
} // namespace mirl::test
