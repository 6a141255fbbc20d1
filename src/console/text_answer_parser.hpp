// A finished line read as one text item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirl {

// One text item; nullopt when the line is refused ("Redo from start").
std::optional<std::string> parse_text_answer(std::string_view line);

} // namespace mirl
