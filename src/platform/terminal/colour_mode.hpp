// How a cell's attribute byte, in the PC palette, becomes SGR colours.
#pragma once

#include <cstdint>
#include <string>

namespace mirl::platform {

enum class ColourMode : std::uint8_t {
    none,        // NO_COLOR: only SGR 0, never a colour
    ansi16,      // 30-37, bright foregrounds 90-97, backgrounds 40-47
    bold_bright, // 30-37 with bold for bright foregrounds (PC-palette terminals)
    palette256,  // the nearest colours of the standard 256-colour palette, 38;5 and 48;5
    truecolor,   // the exact PC palette through 38;2 and 48;2
};

// The pen a cell needs in `mode`: bits 0-6 of the attribute (blink, bit 7, is
// not shown), or default_pen when the mode has no colours.
inline constexpr int default_pen = -1; // the terminal's own colours, after SGR 0
inline constexpr int unknown_pen = -2; // whatever the terminal had
int pen_for(ColourMode mode, std::uint8_t attribute);

// Appends the SGR sequence that turns pen `from` into pen `to`, sending only
// the parts that change; nothing when they are equal.
void append_pen_change(std::string& out, ColourMode mode, int from, int to);

// The ANSI colour number (red bit 0, blue bit 2) of PC colour `pc` (0-7).
constexpr int ansi_colour(int pc) {
    return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The PC text palette, colours 0 to 15.
Rgb pc_palette(int colour);

// The index of the standard 256-colour palette (its colour cube and grey ramp,
// which nearly every terminal keeps fixed) nearest to PC colour `colour`.
int palette256_index(int colour);

} // namespace mirl::platform
