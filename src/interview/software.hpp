#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

// The BBS software as a four-letter code looked up on two colour pages; any
// text typed becomes the code. "????" on the second page asks for a
// description.
void ask_software(Console& console, ApplicationAnswers& answers);

} // namespace mirl
