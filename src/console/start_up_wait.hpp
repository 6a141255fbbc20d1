// The start-up wait: before the interview draws anything, the program waits
// for a terminal large enough to show the picture.
//
// While the terminal is smaller than the picture needs, the display says so,
// and which size it needs. Typed keys are dropped (the user cannot see what
// they would answer), but Ctrl-C or Ctrl-Break leaves: a normal end with
// nothing written. Keys from a pipe wait for their answers, and a Ctrl-Break
// behind them still leaves. Piped input that has ended with no key left is
// run-time error 62 at once, as the first answer would have it, with nothing
// written.
#pragma once

#include "console/console.hpp"

namespace mirl {

// True once the display fits; false when the user left meanwhile.
bool wait_until_display_fits(Console& console);

} // namespace mirl
