// The computer-system menu: a two-character code; "None of the above" asks
// for a description.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

void ask_system(Console& console, ApplicationAnswers& answers);

} // namespace mirl
