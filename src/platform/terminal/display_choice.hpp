// Which display the program's output gets: the terminal display where the
// output is a terminal that can be drawn on, else the plain-text transcript.
#pragma once

#include "platform/system/environment.hpp"
#include "platform/terminal/display.hpp"

#include <memory>

namespace mirl::platform {

// A terminal display when `fd` is a terminal with a usable TERM, else the
// plain-text transcript, written live when `fd` is a terminal or the keys
// come from one. Draws as `environment` and TERM's description say.
std::unique_ptr<Display> make_display(int fd, const Environment& environment);

} // namespace mirl::platform
