#pragma once

#include "console/console.hpp"

namespace mirl {

// Clears the screen and draws the blue title bar on line 1; line 2 stays
// empty and the screen's own text follows in white on black.
void draw_header(Console& console);

} // namespace mirl
