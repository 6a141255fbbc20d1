// Code page 437, the PC's character set, and its glyphs in Unicode.
#pragma once

#include <cstdint>
#include <optional>

namespace mirl::platform {

// The glyph of byte `c` in code page 437; control codes have glyphs too (0 and
// 255 show as blanks).
char32_t cp437_glyph(std::uint8_t c);

// The byte typed for a Unicode character: printable ASCII and the glyphs of
// 128-255 only, so that no typed character turns into a control code.
std::optional<std::uint8_t> cp437_from_unicode(char32_t u);

} // namespace mirl::platform
