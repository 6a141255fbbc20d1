#include "interview/header.hpp"

namespace mirl {

namespace {

// 27 blanks and a 23-character credit: with the 30-character title the bar
// fills the 80 columns of line 1 exactly.
constexpr std::string_view title = "MIRLList Application Generator";
constexpr std::string_view credit = "                           Kestrel Loft sysop crew";

static_assert(title.size() == 30);
static_assert(credit.size() == 50);

} // namespace

void draw_header(Console& console) {
    TextScreen& screen = console.screen;
    screen.clear_screen();
    screen.set_colours(14, 1);
    screen.print_text(title, false);
    screen.set_colours(15, 1);
    screen.print_text(credit, true);
    screen.print_text("", true);
    screen.set_colours(std::nullopt, 0);
}

} // namespace mirl
