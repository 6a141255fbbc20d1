#include "platform/terminal/colour_mode.hpp"

#include <array>

namespace mirl::platform {

namespace {

constexpr std::array<Rgb, 16> palette{{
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

// Nearest by RGB distance; brown is #AF5F00, the light grey #A8A8A8. The
// palette's first 16 entries are left out: terminals theme them.
constexpr std::array<int, 16> nearest256{16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

void add(std::string& params, const std::string& part) {
    if (!params.empty()) {
        params += ';';
    }
    params += part;
}

std::string rgb_part(int selector, int colour) {
    const Rgb c = palette[static_cast<std::size_t>(colour)];
    return std::to_string(selector) + ";2;" + std::to_string(c.red) + ';' +
           std::to_string(c.green) + ';' + std::to_string(c.blue);
}

std::string indexed_part(int selector, int colour) {
    return std::to_string(selector) + ";5;" +
           std::to_string(nearest256[static_cast<std::size_t>(colour)]);
}

// Foreground and background of a pen; -1 for "not known to be anything".
struct Colours {
    int foreground = -1;
    int background = -1;
    bool bold = false;
};

Colours colours_of(int pen) {
    if (pen < 0) {
        return {};
    }
    return {pen & 15, (pen >> 4) & 7, false};
}

} // namespace

int pen_for(ColourMode mode, std::uint8_t attribute) {
    return mode == ColourMode::none ? default_pen : attribute & 0x7F;
}

Rgb pc_palette(int colour) {
    return palette[static_cast<std::size_t>(colour & 15)];
}

int palette256_index(int colour) {
    return nearest256[static_cast<std::size_t>(colour & 15)];
}

void append_pen_change(std::string& out, ColourMode mode, int from, int to) {
    if (from == to) {
        return;
    }
    if (to == default_pen || mode == ColourMode::none) {
        out += "\x1b[0m";
        return;
    }
    const Colours want = colours_of(to);
    Colours have = colours_of(from);
    const bool bright = (want.foreground & 8) != 0;
    if (mode == ColourMode::bold_bright) {
        have.bold = from >= 0 && (from & 8) != 0;
        // Only SGR 0 takes bold away on every terminal of this kind.
        if (have.bold && !bright) {
            have = {};
        }
    }
    std::string params;
    if (from < 0 || (have.foreground < 0 && have.background < 0)) {
        params = "0";
    }
    switch (mode) {
    case ColourMode::truecolor:
        if (want.foreground != have.foreground) {
            add(params, rgb_part(38, want.foreground));
        }
        if (want.background != have.background) {
            add(params, rgb_part(48, want.background));
        }
        break;
    case ColourMode::palette256:
        if (want.foreground != have.foreground) {
            add(params, indexed_part(38, want.foreground));
        }
        if (want.background != have.background) {
            add(params, indexed_part(48, want.background));
        }
        break;
    case ColourMode::ansi16:
        if (want.foreground != have.foreground) {
            add(params, std::to_string((bright ? 90 : 30) + ansi_colour(want.foreground & 7)));
        }
        if (want.background != have.background) {
            add(params, std::to_string(40 + ansi_colour(want.background)));
        }
        break;
    case ColourMode::bold_bright:
        if (bright && !have.bold) {
            add(params, "1");
        }
        if (have.foreground < 0 || (want.foreground & 7) != (have.foreground & 7)) {
            add(params, std::to_string(30 + ansi_colour(want.foreground & 7)));
        }
        if (want.background != have.background) {
            add(params, std::to_string(40 + ansi_colour(want.background)));
        }
        break;
    case ColourMode::none:
        break;
    }
    if (!params.empty()) {
        out += "\x1b[" + params + 'm';
    }
}

} // namespace mirl::platform
