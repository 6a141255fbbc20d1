// The pieces the question screens are built from: the title bar every screen
// starts with, fixed texts in their colours, letter case, the description
// screen and the menu's selection.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mirl {

// Clears the screen and draws the blue title bar on line 1; line 2 stays
// empty and the screen's own text follows in white on black.
void draw_header(Console& console);

// A fixed text in a colour, printed with or without a line end.
struct ColouredText {
    int colour;
    std::string_view text;
    bool line_end = true;
};

// Sets the foreground (the background stays) and prints the text.
void print_coloured(Console& console, const ColouredText& item);
void print_coloured(Console& console, std::span<const ColouredText> items);
void set_colour(Console& console, int colour);
void print_line(Console& console, std::string_view text);
void print_empty_line(Console& console);

// Upper- and lower-casing of answers, as the interview compares and stores
// them: only a-z and A-Z change; every other byte stays.
std::string upper_cased(std::string text);
std::string lower_cased(std::string text);

// The screen that asks for a free description of something no menu lists:
// `title` in grey, an empty line, the answer after "1: " in white. The note
// is `label` followed by the answer.
struct Description {
    std::string_view title;
    std::string_view label;
    std::string ApplicationAnswers::*note;
};
void ask_description(Console& console, ApplicationAnswers& answers, const Description& screen);

// Asks "Selection:  " into `choice` until it is an item of a menu of `items`
// items; a number not on the menu gets `refusal` between empty lines, under
// the prompt, and the question again. Returns the item's index from 0.
std::size_t ask_menu_item(Console& console, std::int16_t& choice, std::size_t items,
                          std::string_view refusal);

} // namespace mirl
