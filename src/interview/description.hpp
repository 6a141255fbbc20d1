#pragma once

#include "console/console.hpp"

#include <string>
#include <string_view>

namespace mirl {

// The screen that asks for a free description of something not on a menu:
// `title` in grey, an empty line, the answer after "1: " in white. Returns
// `label` followed by the answer.
std::string ask_description(Console& console, std::string_view title, std::string_view label);

} // namespace mirl
