#include "platform/terminal/terminal_profile.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace mirl::platform {
namespace {

// What the terminal database says of the names the cases use: colours,
// direct colour, bce, REP, cursor shapes and the size.
constexpr TerminalDescription eight_colours{8, false, true, false, false, 80, 24};
constexpr TerminalDescription eight_colours_shapes{8, false, true, false, true, 80, 24};
constexpr TerminalDescription colours_256{256, false, true, true, true, 80, 24};
constexpr TerminalDescription colours_256_no_bce{256, false, false, false, false, 80, 24};
constexpr TerminalDescription direct{256, true, true, true, true, 80, 24};
constexpr TerminalDescription no_colours{0, false, false, false, false, 80, 24};
constexpr TerminalDescription screen_entry{8, false, false, false, false, 80, 24};
// The ansi entry: REP without bce.
constexpr TerminalDescription repeat_no_bce{8, false, false, true, false, 80, 24};

// The environment a case starts in, and TERM's description.
struct Terminal {
    Environment environment;
    std::optional<TerminalDescription> description;
};

Terminal env(const char* term, const char* colorterm, const char* no_color, bool utf8,
             std::optional<TerminalDescription> description = std::nullopt,
             const char* tmux = nullptr, const char* xterm_version = nullptr,
             const char* sty = nullptr) {
    Environment e;
    if (term != nullptr) {
        e.term = term;
    }
    if (colorterm != nullptr) {
        e.colorterm = colorterm;
    }
    if (no_color != nullptr) {
        e.no_color = no_color;
    }
    if (tmux != nullptr) {
        e.tmux = tmux;
    }
    if (xterm_version != nullptr) {
        e.xterm_version = xterm_version;
    }
    if (sty != nullptr) {
        e.sty = sty;
    }
    e.utf8_locale = utf8;
    return {e, description};
}

TEST(TerminalProfile, FollowsTermColortermNoColorAndLocale) {
    struct Case {
        Terminal terminal;
        TerminalProfile profile;
    };
    constexpr CursorShapes decscusr = CursorShapes::decscusr;
    constexpr CursorShapes no_shapes = CursorShapes::none;
    constexpr RepeatedGlyphs no_rep = RepeatedGlyphs::none;
    constexpr RepeatedGlyphs one_byte = RepeatedGlyphs::one_byte;
    const Case cases[] = {
        {env("xterm-256color", "truecolor", nullptr, true, colours_256),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("xterm-256color", "24bit", nullptr, true, colours_256),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("xterm-256color", "yes", nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("xterm-256color", nullptr, nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true, one_byte}},
        // TERM=xterm has the 256 colours, over ssh and from xterm itself.
        {env("xterm", nullptr, nullptr, true, eight_colours_shapes),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true}},
        {env("xterm", nullptr, nullptr, true, eight_colours_shapes, nullptr, "XTerm(379)"),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true}},
        // Other xterm names keep their 16 colours, except in xterm itself.
        {env("xterm-16color", nullptr, nullptr, true, eight_colours_shapes),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true}},
        {env("xterm-color", nullptr, nullptr, true, eight_colours, nullptr, "XTerm(379)"),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true}},
        {env("putty", nullptr, nullptr, true, eight_colours),
         {ColourMode::ansi16, GlyphMode::utf8, no_shapes, true}},
        {env("xterm-direct", nullptr, nullptr, true, direct),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true, one_byte}},
        // GNU screen maps the 256 colours to its terminal's, passes COLORTERM
        // on but shows no 24-bit colour, and takes no cursor shape nor REP.
        {env("screen", "truecolor", nullptr, false, screen_entry),
         {ColourMode::palette256, GlyphMode::ascii, no_shapes, false}},
        {env("screen.xterm-256color", "truecolor", nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, no_shapes, true, no_rep}},
        {env("screen-256color", "truecolor", nullptr, true, colours_256_no_bce),
         {ColourMode::palette256, GlyphMode::utf8, no_shapes, false}},
        // tmux uses screen's names too, and says so in TMUX; it erases in the
        // background and repeats, whatever the entries say.
        {env("screen", nullptr, nullptr, true, screen_entry, "/tmp/tmux-0/x"),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("screen-256color", "truecolor", nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x"),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("tmux-256color", "truecolor", nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x"),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true, one_byte}},
        // tmux in GNU screen, or screen in tmux: the entry decides.
        {env("screen-256color", nullptr, nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x",
             nullptr, "1234.pts-0.host"),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, false, no_rep}},
        // tmux's name over ssh, without TMUX: the entry decides.
        {env("tmux-256color", nullptr, nullptr, true, colours_256_no_bce),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, false, no_rep}},
        // An xterm name inside tmux keeps what its entry says.
        {env("xterm-16color", nullptr, nullptr, true, eight_colours_shapes, "/tmp/tmux-0/x"),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true, no_rep}},
        // Descriptions without colours get none, whatever COLORTERM says.
        {env("vt100", nullptr, nullptr, true, no_colours),
         {ColourMode::none, GlyphMode::utf8, no_shapes, false}},
        {env("vt220", "truecolor", nullptr, false, no_colours),
         {ColourMode::none, GlyphMode::ascii, no_shapes, false}},
        // A TERM the database does not know: COLORTERM alone, as before, and
        // cursor shapes by the name's family.
        {env("nosuchterm", "truecolor", nullptr, true),
         {ColourMode::truecolor, GlyphMode::utf8, no_shapes, false}},
        {env("nosuchterm", nullptr, nullptr, true),
         {ColourMode::ansi16, GlyphMode::utf8, no_shapes, false}},
        {env("xterm-kitty", "truecolor", nullptr, true),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, false}},
        {env("foot", nullptr, nullptr, true),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, false}},
        {env("linux", "truecolor", nullptr, true, eight_colours),
         {ColourMode::bold_bright, GlyphMode::utf8, CursorShapes::linux_console, true}},
        {env("syncterm", nullptr, nullptr, true),
         {ColourMode::bold_bright, GlyphMode::cp437, no_shapes, false}},
        {env("ansi-bbs", "truecolor", nullptr, false),
         {ColourMode::bold_bright, GlyphMode::cp437, no_shapes, false}},
        {env("ansi", nullptr, nullptr, true, repeat_no_bce),
         {ColourMode::bold_bright, GlyphMode::cp437, no_shapes, false, one_byte}},
        {env("xterm", "truecolor", "1", true, direct),
         {ColourMode::none, GlyphMode::utf8, decscusr, true, one_byte}},
        {env("pcansi", nullptr, "1", false),
         {ColourMode::none, GlyphMode::cp437, no_shapes, false}},
        // NO_COLOR set but empty asks for nothing.
        {env("xterm-16color", nullptr, "", true, eight_colours_shapes),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true}},
    };
    for (const Case& c : cases) {
        const Environment& environment = c.terminal.environment;
        const TerminalProfile got = choose_profile(environment, c.terminal.description);
        const std::string name = *environment.term + ' ' + environment.colorterm.value_or("-");
        EXPECT_EQ(got.colours, c.profile.colours) << name;
        EXPECT_EQ(got.glyphs, c.profile.glyphs) << name;
        EXPECT_EQ(got.cursor_shapes, c.profile.cursor_shapes) << name;
        EXPECT_EQ(got.background_colour_erase, c.profile.background_colour_erase) << name;
        EXPECT_EQ(got.repeat, c.profile.repeat) << name;
    }
    EXPECT_FALSE(can_draw(env(nullptr, nullptr, nullptr, true).environment));
    EXPECT_FALSE(can_draw(env("", nullptr, nullptr, true).environment));
    EXPECT_FALSE(can_draw(env("dumb", nullptr, nullptr, true).environment));
    EXPECT_TRUE(can_draw(env("vt100", nullptr, nullptr, true).environment));
}

// REP after a glyph of several bytes only in xterm itself, from the patch
// that repeats every glyph on; everywhere else, tmux first, only after a
// glyph of one byte.
TEST(TerminalProfile, RepeatsGlyphsOfSeveralBytesOnlyInXtermItself) {
    struct Case {
        Terminal terminal;
        RepeatedGlyphs repeat;
    };
    const Case cases[] = {
        {env("xterm-256color", nullptr, nullptr, true, colours_256, nullptr, "XTerm(379)"),
         RepeatedGlyphs::all},
        {env("xterm-direct", nullptr, nullptr, true, direct, nullptr, "XTerm(357)"),
         RepeatedGlyphs::all},
        // Before it, xterm repeated none beyond Latin-1.
        {env("xterm-256color", nullptr, nullptr, true, colours_256, nullptr, "XTerm(356)"),
         RepeatedGlyphs::one_byte},
        {env("xterm-256color", nullptr, nullptr, true, colours_256, nullptr, "XTerm"),
         RepeatedGlyphs::one_byte},
        // Another terminal that sends xterm's name, or xterm's over ssh.
        {env("xterm-256color", nullptr, nullptr, true, colours_256), RepeatedGlyphs::one_byte},
        // A terminal of another family started from xterm.
        {env("ansi", nullptr, nullptr, true, repeat_no_bce, nullptr, "XTerm(379)"),
         RepeatedGlyphs::one_byte},
        // tmux or GNU screen started from xterm draws itself, whatever TERM
        // says inside it.
        {env("tmux-256color", nullptr, nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x",
             "XTerm(379)"),
         RepeatedGlyphs::one_byte},
        {env("xterm-256color", nullptr, nullptr, true, colours_256, "/tmp/tmux-0/x", "XTerm(379)"),
         RepeatedGlyphs::one_byte},
        {env("xterm-256color", nullptr, nullptr, true, colours_256, nullptr, "XTerm(379)",
             "1234.pts-0.host"),
         RepeatedGlyphs::one_byte},
        {env("xterm-16color", nullptr, nullptr, true, eight_colours_shapes, nullptr, "XTerm(379)"),
         RepeatedGlyphs::none},
    };
    for (const Case& c : cases) {
        const Environment& environment = c.terminal.environment;
        EXPECT_EQ(choose_profile(environment, c.terminal.description).repeat, c.repeat)
            << *environment.term << ' ' << environment.xterm_version.value_or("-") << ' '
            << environment.tmux.value_or("-");
    }
}

// Whether REP repeats a cell's glyph: the bytes it goes out as count.
TEST(TerminalProfile, RepeatsAGlyphOfOneByteWhereOnlyThoseAreRepeated) {
    struct Case {
        RepeatedGlyphs repeat;
        GlyphMode glyphs;
        std::uint8_t character;
        bool repeats;
    };
    const Case cases[] = {
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, '=', true},
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, ' ', true},
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, 0x82, false}, // é, two bytes
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, 0xB0, false}, // ░, three
        {RepeatedGlyphs::one_byte, GlyphMode::utf8, 0x11, false}, // ◄, three
        {RepeatedGlyphs::one_byte, GlyphMode::cp437, 0xB0, true},
        {RepeatedGlyphs::one_byte, GlyphMode::ascii, 0xB0, true},
        {RepeatedGlyphs::all, GlyphMode::utf8, 0xB0, true},
        {RepeatedGlyphs::none, GlyphMode::utf8, '=', false},
        {RepeatedGlyphs::none, GlyphMode::cp437, 0xB0, false},
    };
    for (const Case& c : cases) {
        const TerminalProfile profile{.glyphs = c.glyphs, .repeat = c.repeat};
        EXPECT_EQ(repeats_glyph(profile, c.character), c.repeats)
            << static_cast<int>(c.repeat) << ' ' << static_cast<int>(c.glyphs) << ' '
            << int{c.character};
    }
}

// ECH, and ICH with DCH, where the entry has them, and inside tmux, which
// has them whatever the entry of its name says; a VT100 and an unknown name
// have none.
TEST(TerminalProfile, ErasesAndMovesCellsWhereTheTerminalCan) {
    TerminalDescription with_them = colours_256;
    with_them.erase_characters = true;
    with_them.insert_delete_characters = true;
    struct Case {
        Terminal terminal;
        bool has_them;
    };
    const Case cases[] = {
        {env("xterm-256color", nullptr, nullptr, true, with_them), true},
        {env("vt100", nullptr, nullptr, true, no_colours), false},
        {env("nosuchterm", nullptr, nullptr, true), false},
        {env("tmux-256color", nullptr, nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x"), true},
    };
    for (const Case& c : cases) {
        const TerminalProfile profile =
            choose_profile(c.terminal.environment, c.terminal.description);
        EXPECT_EQ(profile.erase_characters, c.has_them) << *c.terminal.environment.term;
        EXPECT_EQ(profile.insert_delete_characters, c.has_them) << *c.terminal.environment.term;
    }
}

TEST(ColourMode, BlinkIsNotShownAndNoColourModeHasOnePen) {
    EXPECT_EQ(pen_for(ColourMode::ansi16, 0x9E), pen_for(ColourMode::ansi16, 0x1E));
    EXPECT_EQ(pen_for(ColourMode::none, 0x1E), default_pen);
    EXPECT_EQ(pen_for(ColourMode::none, 0x07), default_pen);
}

} // namespace
} // namespace mirl::platform
