// The one rule for a blank cell in the tests: its glyph is the space or the
// no-break space (code page 437 has blanks at 0, 32 and 255), so that only
// its background can be seen and its foreground may be anything.
#pragma once

#include "platform/terminal/cp437.hpp"

#include <cstdint>

namespace mirl::test {

inline bool is_blank_glyph(char32_t glyph) {
    return glyph == U' ' || glyph == U'\u00A0';
}

inline bool is_blank(std::uint8_t character) {
    return is_blank_glyph(platform::cp437_glyph(character));
}

} // namespace mirl::test
