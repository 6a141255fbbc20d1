#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

// Opening hours: "*" for a board open all day, else a lower-cased letter
// from the menu of time frames, or "?" with a free description.
void ask_hours(Console& console, ApplicationAnswers& answers);

} // namespace mirl
