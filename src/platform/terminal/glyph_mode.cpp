/*
 * Turns one cell byte into output bytes that cannot act as a control code. append_glyph looks up
 * the Unicode glyph for the UTF-8 and ASCII modes, and passes the byte through, with exceptions,
 * for a PC font.
 */
#include "platform/terminal/glyph_mode.hpp"

#include "platform/terminal/cp437.hpp"

namespace mirl::platform {

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2588 becomes E2 96 88.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

void append_glyph(std::string& out, GlyphMode mode, std::uint8_t c) {
    switch (mode) {
    case GlyphMode::utf8:
        append_utf8(out, cp437_glyph(c));
        return;
    case GlyphMode::cp437:
        // The font has the glyph, but a byte below 32 or 127 would act.
        if (c == 0) {
            out += ' ';
        } else {
            out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        }
        return;
    case GlyphMode::ascii: {
        const char32_t glyph = cp437_glyph(c);
        // The glyph is tested, not the byte, so the no-break space of byte 255 also becomes a
        // plain space.
        if (glyph == U' ' || glyph == U'\u00A0') {
            out += ' ';
        } else {
            out += glyph > 0x20 && glyph < 0x7F ? static_cast<char>(glyph) : '?';
        }
        return;
    }
    }
}

} // namespace mirl::platform
