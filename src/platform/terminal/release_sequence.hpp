// The bytes that give a terminal that was drawn on back in its default state.
#pragma once

#include "platform/terminal/cursor_shapes.hpp"

#include <string_view>

namespace mirl::platform {

// The cursor shown in the terminal's default shape (where `shapes` can set
// one), the scrolling region and the attributes reset; the cursor stays where
// it stands and the picture stays. Fixed bytes that need no state, so that a
// crash handler sends the same as a release does.
std::string_view release_sequence(CursorShapes shapes);

} // namespace mirl::platform
