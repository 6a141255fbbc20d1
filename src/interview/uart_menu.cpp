/*
 * Shows the three serial-port settings and stores the chosen one as a one-character code from a
 * table.
 */
#include "interview/uart_menu.hpp"

#include "interview/questions.hpp"

#include <array>
#include <string_view>

namespace mirl {

namespace {

// Five texts for three items, so the menu's limit is taken from uart_codes.
constexpr std::array uart_menu = {
    ColouredText{1, "1.  7 - 1 - Odd Parity"},          ColouredText{1, "2.  7 - 1 - Even Parity"},
    ColouredText{9, "3.  8 - 1 - No Parity"},           ColouredText{9, ""},
    ColouredText{15, "(If you are unsure, choose #3)"},
};

// Item 1 is the digit zero, not the letter O.
constexpr std::array<std::string_view, 3> uart_codes = {"0", "7", "8"};

} // namespace

void ask_uart(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    print_coloured(console, {15, "Please pick the UART Settings that apply to your board:"});
    print_empty_line(console);
    print_coloured(console, uart_menu);
    // The last menu text leaves the colour at 15, so the prompt needs no set_colour. Item 3 gives
    // index 2, code 8.
    answers.uart_code = uart_codes[ask_menu_item(console, answers.uart_choice, uart_codes.size(),
                                                 "Please select a number between 1 and 3")];
}

} // namespace mirl
