// The pieces every question screen is built from: a fixed text in a colour,
// printed with or without a line end.
#pragma once

#include "console/console.hpp"

#include <span>
#include <string_view>

namespace mirl {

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
// An empty line, the text, an empty line: how a menu answers a number that
// is not on it.
void print_notice(Console& console, std::string_view text);

} // namespace mirl
