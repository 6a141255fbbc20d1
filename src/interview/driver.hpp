#pragma once

#include "appfile/app_file.hpp"
#include "console/console.hpp"
#include "console/endings.hpp"

namespace mirl {

// The program after its start-up: creates the application file, resets the
// display and runs cycles until the user is done. Returns the normal end
// (after the closing screen, or when no other application follows) or the
// break (Ctrl-C or Ctrl-Break at an answer); throws only a run-time error.
Ending run_interview(Console& console, AppFile& app_file);

} // namespace mirl
