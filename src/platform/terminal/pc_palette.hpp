// The PC's text palette: its 16 colours in RGB, their numbers among the
// ANSI colours, and the nearest fixed colours of the 256-colour palette.
#pragma once

#include <array>
#include <cstdint>

namespace mirl::platform {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// Colours 0 to 15.
inline constexpr std::array<Rgb, 16> pc_palette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The ANSI colour number (red bit 0, blue bit 2) of PC colour `pc` (0-7).
constexpr int ansi_colour(int pc) {
    return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

// The index of the standard 256-colour palette (its colour cube and grey ramp,
// which nearly every terminal keeps fixed) nearest to each PC colour by RGB
// distance; brown is #AF5F00, the light grey #A8A8A8. The palette's first 16
// entries are left out: terminals theme them.
inline constexpr std::array<int, 16> palette256_index{16,  19, 34, 37, 124, 127, 130, 248,
                                                      240, 63, 83, 87, 203, 207, 227, 231};

} // namespace mirl::platform
