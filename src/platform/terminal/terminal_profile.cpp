#include "platform/terminal/terminal_profile.hpp"

#include <array>
#include <charconv>

namespace mirl::platform {

namespace {

// The start of the TERM names of terminals that take DECSCUSR whether or not
// their description says so: xterm, which has taken it for long, and the many
// terminals that send its names (with entries as old as xterm-color); tmux,
// which passes the shape on to the terminal it runs in; kitty, alacritty,
// foot and wezterm, whose own entries the database may lack.
constexpr std::array<std::string_view, 6> shape_families{"xterm",     "tmux", "kitty",
                                                         "alacritty", "foot", "wezterm"};

CursorShapes cursor_shapes_of(const Environment& environment,
                              const TerminalDescription& description) {
    const std::string_view term = environment.term ? *environment.term : std::string_view{};
    // The Linux console shows DECSCUSR's final byte as a character; it sets
    // the cursor's size with a sequence of its own.
    if (term == "linux") {
        return CursorShapes::linux_console;
    }
    // GNU screen neither acts on DECSCUSR nor passes it on, whatever the
    // description of a screen.* name copies from the terminal outside.
    if (under_gnu_screen(environment)) {
        return CursorShapes::none;
    }
    if (description.cursor_shapes || environment.tmux) {
        return CursorShapes::decscusr;
    }
    for (const std::string_view family : shape_families) {
        if (term.starts_with(family)) {
            return CursorShapes::decscusr;
        }
    }
    // Anywhere else (vt100, vt220, the ANSI-BBS family, a TERM the database
    // does not know, a terminal of the Linux console's kind by another name)
    // the cursor keeps its shape rather than risk a sequence shown as text.
    return CursorShapes::none;
}

// xterm repeats every glyph with REP from this patch on; before it, none
// beyond Latin-1.
constexpr int xterm_repeating_every_glyph = 357;

// The patch of xterm itself, which names itself to its children in
// XTERM_VERSION as "XTerm(379)"; nothing for another TERM family, or inside
// tmux or GNU screen started from it, which draw themselves.
std::optional<int> xterm_patch(const Environment& environment) {
    constexpr std::string_view prefix = "XTerm(";
    if (!environment.xterm_version || environment.tmux || environment.sty || !environment.term ||
        !environment.term->starts_with("xterm") ||
        !environment.xterm_version->starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string& version = *environment.xterm_version;
    int patch = 0;
    const char* end = version.data() + version.size();
    const auto [stop, error] = std::from_chars(version.data() + prefix.size(), end, patch);
    if (error != std::errc{} || stop == end || *stop != ')') {
        return std::nullopt;
    }
    return patch;
}

RepeatedGlyphs repeated_glyphs(const Environment& environment,
                               const TerminalDescription& description) {
    if (inside_tmux(environment)) {
        return RepeatedGlyphs::one_byte;
    }
    if (!description.repeat || under_gnu_screen(environment)) {
        return RepeatedGlyphs::none;
    }
    // Glyphs of several bytes only where they were seen repeated: the rep
    // capability itself names its glyph as one byte.
    const std::optional<int> patch = xterm_patch(environment);
    return patch && *patch >= xterm_repeating_every_glyph ? RepeatedGlyphs::all
                                                          : RepeatedGlyphs::one_byte;
}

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

// Named before term.h comes in: it defines `columns` and `lines` as macros.
TerminalDescription describe(int colours, bool direct_colour, bool background_colour_erase,
                             bool repeat, bool erase_characters, bool cursor_shapes, int width,
                             int height) {
    TerminalDescription description;
    description.colours = colours;
    description.direct_colour = direct_colour;
    description.background_colour_erase = background_colour_erase;
    description.repeat = repeat;
    description.erase_characters = erase_characters;
    description.cursor_shapes = cursor_shapes;
    description.columns = width;
    description.lines = height;
    return description;
}

} // namespace

bool has_pc_font(std::string_view term) {
    constexpr std::array<std::string_view, 4> names{"ansi", "ansi-bbs", "pcansi", "syncterm"};
    for (const std::string_view name : names) {
        if (term == name) {
            return true;
        }
    }
    return false;
}

bool can_draw(const Environment& environment) {
    return environment.term && !environment.term->empty() && *environment.term != "dumb";
}

bool under_gnu_screen(const Environment& environment) {
    return environment.term && environment.term->starts_with("screen") && !environment.tmux;
}

bool inside_tmux(const Environment& environment) {
    return environment.tmux && !environment.sty && environment.term &&
           (environment.term->starts_with("screen") || environment.term->starts_with("tmux"));
}

TerminalProfile choose_profile(const Environment& environment,
                               const std::optional<TerminalDescription>& known) {
    const std::string term = environment.term.value_or("");
    const std::string colorterm = environment.colorterm.value_or("");
    const TerminalDescription description = known.value_or(TerminalDescription{});
    // GNU screen passes COLORTERM on from the terminal it was started in but
    // shows no 24-bit colour itself; tmux uses screen's names too, and sets TMUX.
    const bool direct_colour =
        description.direct_colour ||
        ((colorterm == "truecolor" || colorterm == "24bit") && !under_gnu_screen(environment));
    // The terminals that send TERM=xterm today show the 256-colour palette
    // whatever its description says, and so does xterm itself under its other
    // names; GNU screen maps those colours to the ones its terminal has.
    const bool palette256 = description.colours >= 256 || term == "xterm" ||
                            (environment.xterm_version && term.starts_with("xterm")) ||
                            under_gnu_screen(environment);
    // A known description without colours (vt100, vt220) gets none.
    const bool colourless = known && description.colours == 0;
    TerminalProfile profile;
    const bool pc_font = has_pc_font(term);
    // The no-color convention: set and not empty.
    if ((environment.no_color && !environment.no_color->empty()) || colourless) {
        profile.colours = ColourMode::none;
    } else if (term == "linux" || pc_font) {
        profile.colours = ColourMode::bold_bright;
    } else if (direct_colour) {
        profile.colours = ColourMode::truecolor;
    } else if (palette256) {
        profile.colours = ColourMode::palette256;
    } else {
        profile.colours = ColourMode::ansi16;
    }
    if (pc_font) {
        profile.glyphs = GlyphMode::cp437;
    } else {
        profile.glyphs = environment.utf8_locale ? GlyphMode::utf8 : GlyphMode::ascii;
    }
    profile.cursor_shapes = cursor_shapes_of(environment, description);
    const bool tmux = inside_tmux(environment);
    profile.background_colour_erase = description.background_colour_erase || tmux;
    profile.repeat = repeated_glyphs(environment, description);
    profile.erase_characters = description.erase_characters || tmux;
    return profile;
}

Rgb pc_palette(int colour) {
    return palette[static_cast<std::size_t>(colour & 15)];
}

int palette256_index(int colour) {
    return nearest256[static_cast<std::size_t>(colour & 15)];
}

bool repeats_glyph(const TerminalProfile& profile, std::uint8_t c) {
    switch (profile.repeat) {
    case RepeatedGlyphs::none:
        return false;
    case RepeatedGlyphs::one_byte:
        return profile.glyphs != GlyphMode::utf8 || cp437_glyph(c) < 0x80;
    case RepeatedGlyphs::all:
        return true;
    }
    return false;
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
        out += "\x1b[";
        out += params;
        out += 'm';
    }
}

} // namespace mirl::platform

// The terminal database last: its header defines `columns` and `lines` as
// macros, among others.
#include <curses.h>
#include <term.h>

namespace mirl::platform {

namespace {

int number(const char* name) {
    const int value = tigetnum(name);
    return value > 0 ? value : 0;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

// tigetstr answers (char*)-1 for a name that is no string capability.
bool has_string(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

} // namespace

std::optional<TerminalDescription> read_terminal_description(const std::string& term) {
    // With an error slot given, setupterm reports an unknown name there
    // instead of printing and exiting. No descriptor: the sizes stay the
    // entry's own, not the window's.
    int error = 0;
    if (term.empty() || setupterm(term.c_str(), -1, &error) != OK) {
        return std::nullopt;
    }
    const TerminalDescription description =
        describe(number("colors"), flag("RGB") || flag("Tc"), flag("bce"), has_string("rep"),
                 has_string("ech"), has_string("Ss"), number("cols"), number("lines"));
    del_curterm(cur_term);
    return description;
}

} // namespace mirl::platform
