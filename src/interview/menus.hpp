// The four numbered menus: each turns the number typed into a short code for
// the record line, and answers a number that is not on it in its own way.
#pragma once

#include "console/console.hpp"
#include "interview/application_answers.hpp"

namespace mirl {

// Computer system: a two-character code; "None of the above" asks for a
// description.
void ask_system(Console& console, ApplicationAnswers& answers);
// Serial-port settings: a one-character code.
void ask_uart(Console& console, ApplicationAnswers& answers);
// Modem: a one-character code.
void ask_modem(Console& console, ApplicationAnswers& answers);
// Multi-node question and, for a multi-node board, the number of lines.
void ask_lines(Console& console, ApplicationAnswers& answers);

} // namespace mirl
