#include "platform/terminal/terminal_profile.hpp"

#include <array>
#include <charconv>
#include <string>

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
    profile.insert_delete_characters = description.insert_delete_characters || tmux;
    return profile;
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

} // namespace mirl::platform
