// The loop around the line editor: show the cursor, wait for a key, apply it.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"

#include <string>

namespace mirl {

// Edits one line after the prompt until Enter and returns it. Ctrl-C and
// Ctrl-Break end the program (break_program); input that ends first is
// run-time error 62 of the answer asked for at `answer_call`.
std::string edit_answer_line(Console& console, CallSite answer_call);

} // namespace mirl
