/*
 * Shows a titled screen and reads one answer, joined directly to `label`, which must therefore
 * bring its own separator.
 */
#include "interview/description.hpp"

#include "console/answer_input.hpp"
#include "interview/header.hpp"
#include "interview/screen_text.hpp"

namespace mirl {

std::string ask_description(Console& console, std::string_view title, std::string_view label) {
    draw_header(console);
    print_coloured(console, {7, title});
    set_colour(console, 15);
    print_empty_line(console);
    return std::string(label) + read_text_answer(console, "1: ");
}

} // namespace mirl
