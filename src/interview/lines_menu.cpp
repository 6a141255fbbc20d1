/*
 * Asks whether the board is multi-node and, on "Y", turns a menu number into a one-character
 * lines_code. The menu is printed without clearing the screen, so it appears below the question.
 * "N" empties the code, while any other answer leaves it alone.
 */
#include "interview/lines_menu.hpp"

#include "console/answer_input.hpp"
#include "interview/questions.hpp"

#include <array>
#include <string_view>

namespace mirl {

namespace {

constexpr std::array lines_menu = {
    ColouredText{10, "1.  2-3 lines"},
    ColouredText{14, "2.  4-7 lines"},
    ColouredText{9, "3.  8-15 lines"},
    ColouredText{11, "4.  16-31 lines"},
    ColouredText{13, "5.  32-63 lines"},
    ColouredText{12, "6.  64+ lines"},
    ColouredText{12, ""},
};

// Runs parallel to the six numbered lines of lines_menu, whose seventh entry is only a blank line
// before the prompt. Keep both in the same order: typing 3 gives index 2 and so "L".
constexpr std::array<std::string_view, 6> lines_codes = {"S", "M", "L", "H", "X", "I"};

void ask_number_of_lines(Console& console, ApplicationAnswers& answers) {
    print_empty_line(console);
    print_line(console, "Please choose the number of lines that applies to your BBS:");
    print_empty_line(console);
    print_coloured(console, lines_menu);
    set_colour(console, 15);
    // Passing the size of lines_codes as the limit keeps the returned index inside that array.
    answers.lines_code = lines_codes[ask_menu_item(
        console, answers.lines_choice, lines_codes.size(), "Please enter a number between 1 to 6")];
}

} // namespace

void ask_lines(Console& console, ApplicationAnswers& answers) {
    draw_header(console);
    set_colour(console, 15);
    answers.multinode_answer =
        upper_cased(read_text_answer(console, "Is your BBS a multi-node BBS? "));
    if (answers.multinode_answer == "Y") {
        ask_number_of_lines(console, answers);
    } else if (answers.multinode_answer == "N") {
        answers.lines_code.clear();
    }
}

} // namespace mirl
