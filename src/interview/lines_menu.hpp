// The multi-node question and, for a multi-node board, the number of lines:
// a one-character code.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

void ask_lines(Console& console, ApplicationAnswers& answers);

} // namespace mirl
