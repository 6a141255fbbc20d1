// Output that is written rather than drawn: the reports of the endings and
// whatever a command prints, at the cursor as a terminal would write it.
#pragma once

#include "console/console.hpp"

#include <string_view>

namespace mirl {

// Writes `bytes` through the screen's teletype (CR, LF, BS, TAB and BEL act,
// the colours stay those of the cells) and shows the result at once, bells
// included.
void write_system_output(Console& console, std::string_view bytes);

} // namespace mirl
