// The program's one error type (platform/system/run_time_error.hpp) as the
// rooms above the platform name it. Every room raises it; the run of the
// program to its ending (app/run_to_ending.hpp) turns it into the fatal
// ending, whose end sequence shows the report.
#pragma once

#include "platform/system/run_time_error.hpp"

namespace mirl {

using platform::call_site;
using platform::CallSite;
using platform::raise_run_time_error;
using platform::RunTimeError;

} // namespace mirl
