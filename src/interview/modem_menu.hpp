// The modem menu: a one-character code.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

void ask_modem(Console& console, ApplicationAnswers& answers);

} // namespace mirl
