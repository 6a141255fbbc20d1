// Asking for an answer: prompt, line editor, parse, and "Redo from start"
// until the line is well formed.
#pragma once

#include "console/console.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace mirl {

std::string read_text_answer(Console& console, std::string_view prompt);
std::int16_t read_number_answer(Console& console, std::string_view prompt);

} // namespace mirl
