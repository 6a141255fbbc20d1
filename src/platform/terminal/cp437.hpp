// Code page 437, the PC's character set: its glyphs in Unicode, and the
// bytes that show them on a terminal in each way it may be told them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirl::platform {

// The glyph of byte `c` in code page 437; control codes have glyphs too (0 and
// 255 show as blanks).
char32_t cp437_glyph(std::uint8_t c);

// The byte typed for a Unicode character: printable ASCII and the glyphs of
// 128-255 only, so that no typed character turns into a control code.
std::optional<std::uint8_t> cp437_from_unicode(char32_t u);

// How a code page 437 byte of a cell becomes bytes for the terminal. No mode
// ever sends a control code for a cell.
enum class GlyphMode : std::uint8_t {
    utf8,  // the glyph in UTF-8
    cp437, // the byte itself, for terminals with the PC font; '?' for control codes
    ascii, // printable ASCII; '?' for every other glyph, a blank for blank glyphs
};

// The bytes that show one character, at most four.
struct EncodedGlyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

// The bytes of each of the 256 characters in `mode`, from a table made once.
const std::array<EncodedGlyph, 256>& encoded_glyphs(GlyphMode mode);

void append_utf8(std::string& out, char32_t u);

} // namespace mirl::platform
