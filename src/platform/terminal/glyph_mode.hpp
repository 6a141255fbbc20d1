// How a code page 437 byte of a cell becomes bytes for the terminal. No mode
// ever sends a control code for a cell.
#pragma once

#include <cstdint>
#include <string>

namespace mirl::platform {

enum class GlyphMode : std::uint8_t {
    utf8,  // the glyph in UTF-8
    cp437, // the byte itself, for terminals with the PC font; '?' for control codes
    ascii, // printable ASCII; '?' for every other glyph, a blank for blank glyphs
};

void append_glyph(std::string& out, GlyphMode mode, std::uint8_t c);

void append_utf8(std::string& out, char32_t u);

} // namespace mirl::platform
