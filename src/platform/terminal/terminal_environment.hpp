// What the environment says about the terminal on standard output: read once
// at start, then turned into the way the renderer draws.
#pragma once

#include "platform/terminal/colour_mode.hpp"
#include "platform/terminal/cursor_shapes.hpp"
#include "platform/terminal/glyph_mode.hpp"
#include "platform/terminal/terminal_description.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace mirl::platform {

struct TerminalEnvironment {
    std::optional<std::string> term;
    std::optional<std::string> colorterm;
    std::optional<std::string> no_color;
    std::optional<std::string> tmux;
    // xterm names itself to its children, so its other TERM names (xterm-16color)
    // can have the 256 colours that every xterm of this century shows.
    std::optional<std::string> xterm_version;
    bool utf8_locale = false;
    // The terminal database's entry for TERM; none for an unknown TERM.
    std::optional<TerminalDescription> description;
};

// TERM, COLORTERM, NO_COLOR, TMUX, XTERM_VERSION, the codeset of the user's LC_CTYPE locale
// and the terminal description of TERM.
TerminalEnvironment read_terminal_environment();

// The name of a character set is UTF-8 ("UTF-8", "utf8" in any case).
bool is_utf8_codeset(std::string_view name);

// A terminal whose font is the PC's own (the ANSI-BBS family).
bool has_pc_font(std::string_view term);

// False for TERM unset, empty or "dumb": such output gets the plain-text
// transcript, never an escape sequence.
bool can_draw(const TerminalEnvironment& environment);

// GNU screen, by its TERM names, and not tmux, which uses them too.
bool under_gnu_screen(const TerminalEnvironment& environment);

struct TerminalProfile {
    ColourMode colours = ColourMode::ansi16;
    GlyphMode glyphs = GlyphMode::ascii;
    CursorShapes cursor_shapes = CursorShapes::decscusr;
    // The terminal erases in the current background colour (terminfo's bce),
    // so that the erase operations may stand in for blanks.
    bool background_colour_erase = false;
};

// Colours as exact as the terminal shows them: the PC's RGB where it takes
// direct colour, the nearest fixed colours of the 256-colour palette where it
// has that many, else the 16 ANSI colours, and none where its description
// has none. Cursor shapes only where the terminal is known to take them.
TerminalProfile choose_profile(const TerminalEnvironment& environment);

} // namespace mirl::platform
