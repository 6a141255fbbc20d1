// What the environment says about the terminal on standard output: read once
// at start, then turned into the way the renderer draws.
#pragma once

#include "platform/terminal/colour_mode.hpp"
#include "platform/terminal/glyph_mode.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace mirl::platform {

struct TerminalEnvironment {
    std::optional<std::string> term;
    std::optional<std::string> colorterm;
    std::optional<std::string> no_color;
    bool utf8_locale = false;
};

// TERM, COLORTERM, NO_COLOR and the codeset of the user's LC_CTYPE locale.
TerminalEnvironment read_terminal_environment();

// The name of a character set is UTF-8 ("UTF-8", "utf8" in any case).
bool is_utf8_codeset(std::string_view name);

// A terminal whose font is the PC's own (the ANSI-BBS family).
bool has_pc_font(std::string_view term);

// False for TERM unset, empty or "dumb": such output gets the plain-text
// transcript, never an escape sequence.
bool can_draw(const TerminalEnvironment& environment);

struct TerminalProfile {
    ColourMode colours = ColourMode::ansi16;
    GlyphMode glyphs = GlyphMode::ascii;
    // The Linux console sets the cursor size with its own sequence and shows
    // DECSCUSR's final byte as a character.
    bool linux_cursor = false;
    // The terminal erases in the current background colour (terminfo's bce),
    // so that the erase operations may stand in for blanks.
    bool background_colour_erase = false;
};

TerminalProfile choose_profile(const TerminalEnvironment& environment);

} // namespace mirl::platform
