#pragma once

#include "console/console.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirl {

// Asks "Selection:  " into `choice` until it is an item of a menu of `items`
// items; a number not on the menu gets `refusal` between empty lines, under
// the prompt, and the question again. Returns the item's index from 0.
std::size_t ask_menu_item(Console& console, std::int16_t& choice, std::size_t items,
                          std::string_view refusal);

} // namespace mirl
