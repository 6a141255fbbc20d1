/*
 * Sends the interview's text to console.screen; the two print_coloured overloads share one path,
 * so a list of texts is its items printed in order, each setting its own foreground first.
 */
#include "interview/screen_text.hpp"

namespace mirl {

void set_colour(Console& console, int colour) {
    // std::nullopt leaves the background as it is.
    console.screen.set_colours(colour, std::nullopt);
}

void print_line(Console& console, std::string_view text) {
    console.screen.print_text(text, true);
}

void print_empty_line(Console& console) {
    console.screen.print_text("", true);
}

void print_notice(Console& console, std::string_view text) {
    print_empty_line(console);
    print_line(console, text);
    print_empty_line(console);
}

void print_coloured(Console& console, const ColouredText& item) {
    set_colour(console, item.colour);
    console.screen.print_text(item.text, item.line_end);
}

void print_coloured(Console& console, std::span<const ColouredText> items) {
    for (const ColouredText& item : items) {
        // The last item's colour stays set for what is printed next.
        print_coloured(console, item);
    }
}

} // namespace mirl
