#pragma once

#include "appfile/app_file.hpp"
#include "console/console.hpp"

namespace mirl {

// The program after its start-up checks: creates the application file,
// resets the display and runs cycles until the user is done. Ends by
// throwing (end_program, break_program or a run-time error).
[[noreturn]] void run_interview(Console& console, AppFile& app_file);

} // namespace mirl
