#include "platform/terminal/terminal_environment.hpp"

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>

namespace mirl::platform {

namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The locale name the C library would take for LC_CTYPE.
std::string locale_name() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

bool locale_is_utf8() {
    // Asks the C library, then puts the program's own locale back: nothing
    // else in the program depends on the user's locale.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        utf8 = is_utf8_codeset(nl_langinfo(CODESET));
    } else {
        // A locale that is not installed still says what the terminal speaks.
        const std::string name = locale_name();
        const auto dot = name.find('.');
        if (dot != std::string::npos) {
            const auto end = name.find('@', dot);
            utf8 = is_utf8_codeset(std::string_view(name).substr(dot + 1, end - dot - 1));
        }
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
}

// The start of the TERM names of terminals that take DECSCUSR whether or not
// their description says so: xterm, which has taken it for long, and the many
// terminals that send its names (with entries as old as xterm-color); tmux,
// which passes the shape on to the terminal it runs in; kitty, alacritty,
// foot and wezterm, whose own entries the database may lack.
constexpr std::array<std::string_view, 6> shape_families{"xterm",     "tmux", "kitty",
                                                         "alacritty", "foot", "wezterm"};

CursorShapes cursor_shapes_of(const TerminalEnvironment& environment,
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

} // namespace

TerminalEnvironment read_terminal_environment() {
    TerminalEnvironment environment{
        variable("TERM"),          variable("COLORTERM"), variable("NO_COLOR"), variable("TMUX"),
        variable("XTERM_VERSION"), locale_is_utf8(),      std::nullopt};
    if (can_draw(environment)) {
        environment.description = read_terminal_description(*environment.term);
    }
    return environment;
}

bool is_utf8_codeset(std::string_view name) {
    return same_letters(name, "UTF-8") || same_letters(name, "utf8");
}

bool has_pc_font(std::string_view term) {
    constexpr std::array<std::string_view, 4> names{"ansi", "ansi-bbs", "pcansi", "syncterm"};
    for (const std::string_view name : names) {
        if (term == name) {
            return true;
        }
    }
    return false;
}

bool can_draw(const TerminalEnvironment& environment) {
    return environment.term && !environment.term->empty() && *environment.term != "dumb";
}

bool under_gnu_screen(const TerminalEnvironment& environment) {
    return environment.term && environment.term->starts_with("screen") && !environment.tmux;
}

TerminalProfile choose_profile(const TerminalEnvironment& environment) {
    const std::string term = environment.term.value_or("");
    const std::string colorterm = environment.colorterm.value_or("");
    const TerminalDescription description = environment.description.value_or(TerminalDescription{});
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
    const bool colourless = environment.description && description.colours == 0;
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
    profile.background_colour_erase = description.background_colour_erase;
    return profile;
}

} // namespace mirl::platform
