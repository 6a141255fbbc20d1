#include "platform/terminal/terminal_sequences.hpp"

#include "platform/terminal/pc_palette.hpp"

#include <tuple>
#include <utility>

namespace mirl::platform::sequence {

namespace {

void append_number(std::string& out, int number) {
    char text[10];
    int size = 0;
    do {
        text[size++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (size > 0) {
        out += text[--size];
    }
}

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

// Only SGR 0 takes bold away on every terminal that shows bright as bold, so
// a change that drops it starts from the defaults.
PenState starting_point(PenState have, PenState want) {
    return have.bold && !want.bold ? PenState{} : have;
}

// One colour's SGR parameter, at most 16 bytes ("48;2;255;255;255").
struct Parameter {
    std::array<char, 16> bytes{};
    std::uint8_t size = 0;

    constexpr void add(std::string_view text) {
        for (const char c : text) {
            bytes[size++] = c;
        }
    }
    constexpr void add_number(int number) {
        if (number >= 10) {
            add_number(number / 10);
        }
        bytes[size++] = static_cast<char>('0' + number % 10);
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

// By ColourMode (none has no colours), the foreground and the background of
// each PC colour. Where bright foregrounds are bold, only the colour's low
// bits are sent.
struct ColourParameters {
    std::array<Parameter, 16> foreground{};
    std::array<Parameter, 16> background{};
};

constexpr auto colour_parameters = [] {
    std::array<ColourParameters, 5> modes{};
    for (int colour = 0; colour < 16; ++colour) {
        const auto c = static_cast<std::size_t>(colour);
        const int ansi = ansi_colour(colour & 7);
        auto& ansi16 = modes[static_cast<std::size_t>(ColourMode::ansi16)];
        ansi16.foreground[c].add_number(((colour & 8) != 0 ? 90 : 30) + ansi);
        ansi16.background[c].add_number(40 + ansi);
        auto& bold_bright = modes[static_cast<std::size_t>(ColourMode::bold_bright)];
        bold_bright.foreground[c].add_number(30 + ansi);
        bold_bright.background[c] = ansi16.background[c];
        auto& palette256 = modes[static_cast<std::size_t>(ColourMode::palette256)];
        palette256.foreground[c].add("38;5;");
        palette256.foreground[c].add_number(palette256_index[c]);
        palette256.background[c].add("48;5;");
        palette256.background[c].add_number(palette256_index[c]);
        auto& truecolor = modes[static_cast<std::size_t>(ColourMode::truecolor)];
        for (auto [parameter, start] : {std::pair{&truecolor.foreground[c], "38;2;"},
                                        std::pair{&truecolor.background[c], "48;2;"}}) {
            parameter->add(start);
            parameter->add_number(pc_palette[c].red);
            parameter->add(";");
            parameter->add_number(pc_palette[c].green);
            parameter->add(";");
            parameter->add_number(pc_palette[c].blue);
        }
    }
    return modes;
}();

} // namespace

void append_region(std::string& out, int top, int bottom) {
    out += "\x1b[";
    append_number(out, top);
    out += ';';
    append_number(out, bottom);
    out += 'r';
}

void append_pen_change(std::string& out, ColourMode mode, int from, int to) {
    if (from == to) {
        return;
    }
    if (to == default_pen || mode == ColourMode::none) {
        out += reset_attributes;
        return;
    }
    const PenState want = state_of(mode, to);
    // After SGR 0 (default_pen) nothing needs resetting; an unknown pen does.
    const PenState have =
        from == default_pen ? PenState{} : starting_point(state_of(mode, from), want);
    std::array<std::string_view, 4> parameters;
    std::size_t count = 0;
    if (!have.known && from != default_pen) {
        parameters[count++] = "0";
    }
    if (want.bold && !have.bold) {
        parameters[count++] = "1";
    }
    const ColourParameters& colours = colour_parameters[static_cast<std::size_t>(mode)];
    // A colour's parameter where it differs from what the terminal has.
    for (const auto& [table, had, wanted] :
         {std::tuple{&colours.foreground, have.foreground, want.foreground},
          std::tuple{&colours.background, have.background, want.background}}) {
        const std::string_view parameter = (*table)[static_cast<std::size_t>(wanted)].view();
        if (!have.known || (*table)[static_cast<std::size_t>(had)].view() != parameter) {
            parameters[count++] = parameter;
        }
    }
    if (count == 0) {
        return;
    }
    out += "\x1b[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out += ';';
        }
        out += parameters[i];
    }
    out += 'm';
}

} // namespace mirl::platform::sequence
