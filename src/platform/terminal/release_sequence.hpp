// The bytes that give a terminal that was drawn on back in its default state.
#pragma once

#include <string_view>

namespace mirl::platform {

// The cursor shown in the terminal's default shape, the scrolling region and
// the attributes reset; the cursor stays where it stands and the picture
// stays. Fixed bytes that need no state, so that a crash handler sends the
// same as a release does.
std::string_view release_sequence(bool linux_cursor);

} // namespace mirl::platform
