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

// What a pen asks of the terminal: its two colours and, where bright
// foregrounds are bold, the bold attribute. `known` is false for a pen of
// unknown attributes.
struct PenState {
    bool known = false;
    int foreground = 0;
    int background = 0;
    bool bold = false;
};

PenState state_of(ColourMode mode, int pen) {
    if (pen < 0) {
        return {};
    }
    return {true, pen & 15, (pen >> 4) & 7, mode == ColourMode::bold_bright && (pen & 8) != 0};
}

using ColourParameter = std::string (*)(int colour);

std::string rgb_foreground(int colour) {
    const Rgb c = palette[static_cast<std::size_t>(colour)];
    return "38;2;" + std::to_string(c.red) + ';' + std::to_string(c.green) + ';' +
           std::to_string(c.blue);
}

std::string rgb_background(int colour) {
    return '4' + rgb_foreground(colour).substr(1);
}

std::string indexed_foreground(int colour) {
    return "38;5;" + std::to_string(nearest256[static_cast<std::size_t>(colour)]);
}

std::string indexed_background(int colour) {
    return "48;5;" + std::to_string(nearest256[static_cast<std::size_t>(colour)]);
}

std::string ansi_foreground(int colour) {
    return std::to_string(((colour & 8) != 0 ? 90 : 30) + ansi_colour(colour & 7));
}

// Brightness comes from bold here, so only the colour's low bits are sent.
std::string dim_foreground(int colour) {
    return std::to_string(30 + ansi_colour(colour & 7));
}

std::string ansi_background(int colour) {
    return std::to_string(40 + ansi_colour(colour));
}

struct ColourParameters {
    ColourParameter foreground;
    ColourParameter background;
};

// By ColourMode; none has no colours.
constexpr std::array<ColourParameters, 5> parameters_by_mode{{
    {nullptr, nullptr},
    {ansi_foreground, ansi_background},
    {dim_foreground, ansi_background},
    {indexed_foreground, indexed_background},
    {rgb_foreground, rgb_background},
}};

// Only SGR 0 takes bold away on every terminal that shows bright as bold, so
// a change that drops it starts from the defaults.
PenState starting_point(PenState have, PenState want) {
    return have.bold && !want.bold ? PenState{} : have;
}

void add_parameter(std::string& params, const std::string& part) {
    if (!params.empty()) {
        params += ';';
    }
    params += part;
}

// The parameter of one colour when it differs from what the terminal has.
void add_colour(std::string& params, ColourParameter parameter, bool known, int have, int want) {
    const std::string part = parameter(want);
    if (!known || parameter(have) != part) {
        add_parameter(params, part);
    }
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
    const PenState want = state_of(mode, to);
    // After SGR 0 (default_pen) nothing needs resetting; an unknown pen does.
    const PenState have =
        from == default_pen ? PenState{} : starting_point(state_of(mode, from), want);
    std::string params = have.known || from == default_pen ? "" : "0";
    if (want.bold && !have.bold) {
        add_parameter(params, "1");
    }
    const ColourParameters& parameters = parameters_by_mode[static_cast<std::size_t>(mode)];
    add_colour(params, parameters.foreground, have.known, have.foreground, want.foreground);
    add_colour(params, parameters.background, have.known, have.background, want.background);
    if (!params.empty()) {
        out += "\x1b[" + params + 'm';
    }
}

} // namespace mirl::platform
