// How the program draws on the terminal it has: the profile chosen from the
// terminal database's description of TERM (terminal_description.hpp) and
// the environment (colours, glyphs, cursor shapes, erasing, repeating), and
// what a colour mode makes of a cell's attribute.
#pragma once

#include "platform/system/environment.hpp"
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_description.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirl::platform {

// How a cell's attribute byte, in the PC palette, becomes SGR colours.
enum class ColourMode : std::uint8_t {
    none,        // NO_COLOR: only SGR 0, never a colour
    ansi16,      // 30-37, bright foregrounds 90-97, backgrounds 40-47
    bold_bright, // 30-37 with bold for bright foregrounds (PC-palette terminals)
    palette256,  // the nearest colours of the standard 256-colour palette, 38;5 and 48;5
    truecolor,   // the exact PC palette through 38;2 and 48;2
};

// Which glyphs a terminal repeats with REP, the glyph just sent again.
enum class RepeatedGlyphs : std::uint8_t {
    none,     // no REP: a run goes as its glyphs
    one_byte, // a glyph sent as one byte; tmux does nothing after a UTF-8 sequence
    all,      // every glyph, those of several bytes in UTF-8 too
};

// How a terminal is told the shape of its cursor, where it can be told at all.
enum class CursorShapes : std::uint8_t {
    decscusr,      // CSI Ps SP q
    linux_console, // CSI ? n c: the Linux console shows DECSCUSR's final byte as a character
    none,          // not known to take either: the cursor keeps the terminal's shape
};

struct TerminalProfile {
    ColourMode colours = ColourMode::ansi16;
    GlyphMode glyphs = GlyphMode::ascii;
    CursorShapes cursor_shapes = CursorShapes::decscusr;
    // The terminal erases in the current background colour (terminfo's bce),
    // so that the erase operations may stand in for blanks.
    bool background_colour_erase = false;
    // The glyphs the terminal repeats (REP), so that a run of one of them
    // in one pen may be sent as the glyph and a count.
    RepeatedGlyphs repeat = RepeatedGlyphs::none;
    // The terminal erases cells within a line (ECH); a VT100 has only the
    // erases to the end of the line and of the display.
    bool erase_characters = true;
    // The terminal inserts and deletes characters within a line (ICH, DCH),
    // moving the rest of the line sideways.
    bool insert_delete_characters = false;
};

// A terminal whose font is the PC's own (the ANSI-BBS family).
bool has_pc_font(std::string_view term);

// False for TERM unset, empty or "dumb": such output gets the plain-text
// transcript, never an escape sequence.
bool can_draw(const Environment& environment);

// GNU screen, by its TERM names, and not tmux, which uses them too.
bool under_gnu_screen(const Environment& environment);

// tmux, by TMUX and its TERM names, and not inside GNU screen as well (STY):
// nested one in the other, which of the two draws is not known.
bool inside_tmux(const Environment& environment);

// Colours as exact as the terminal shows them: the PC's RGB where it takes
// direct colour, the nearest fixed colours of the 256-colour palette where it
// has that many, else the 16 ANSI colours, and none where its description
// has none. Cursor shapes only where the terminal is known to take them.
// Erase in the background, ECH, ICH and DCH, and REP where the description
// says so, or inside tmux, which does them all whatever the entries of its
// names say; never REP
// under GNU screen, which knows none whatever the entry copies. REP after a
// glyph of one byte only, but in xterm itself from patch 357 on, which
// repeats every glyph: tmux ignores a REP after a UTF-8 sequence, and so did
// xterm before, after those beyond Latin-1.
// `description` is TERM's, nullopt for a TERM the database does not know.
TerminalProfile choose_profile(const Environment& environment,
                               const std::optional<TerminalDescription>& description);

// Whether the terminal repeats the glyph of code page 437 byte `c` as the
// profile's glyph mode sends it.
bool repeats_glyph(const TerminalProfile& profile, std::uint8_t c);

// The pen a cell needs in `mode`: bits 0-6 of the attribute (blink, bit 7, is
// not shown), or default_pen when the mode has no colours.
inline constexpr int default_pen = -1; // the terminal's own colours, after SGR 0
inline constexpr int unknown_pen = -2; // whatever the terminal had
inline int pen_for(ColourMode mode, std::uint8_t attribute) {
    return mode == ColourMode::none ? default_pen : attribute & 0x7F;
}

} // namespace mirl::platform
