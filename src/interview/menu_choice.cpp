/*
 * Repeats one prompt until the number fits the menu, without redrawing the menu itself.
 */
#include "interview/menu_choice.hpp"

#include "console/answer_input.hpp"
#include "interview/screen_text.hpp"

namespace mirl {

std::size_t ask_menu_item(Console& console, std::int16_t& choice, std::size_t items,
                          std::string_view refusal) {
    for (;;) {
        choice = read_number_answer(console, "Selection:  ");
        // The lower bound comes first: 0 would otherwise pass and wrap around when 1 is
        // subtracted.
        if (choice >= 1 && static_cast<std::size_t>(choice) <= items) {
            return static_cast<std::size_t>(choice) - 1;
        }
        print_notice(console, refusal);
    }
}

} // namespace mirl
