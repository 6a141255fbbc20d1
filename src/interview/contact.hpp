// The welcome screen with the contact questions, and the comment lines.
#pragma once

#include "appfile/application_answers.hpp"
#include "console/console.hpp"

namespace mirl {

// Board name, telephone number in three pieces and sysop; derives `phone`
// and `name_pad`.
void ask_contact(Console& console, ApplicationAnswers& answers);
// The five free comment lines.
void ask_comments(Console& console, ApplicationAnswers& answers);

} // namespace mirl
