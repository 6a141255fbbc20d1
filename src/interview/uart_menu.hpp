// The serial-port settings menu: a one-character code.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

void ask_uart(Console& console, ApplicationAnswers& answers);

} // namespace mirl
