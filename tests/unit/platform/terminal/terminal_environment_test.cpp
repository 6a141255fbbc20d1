/*
 * Checks how a terminal's profile is chosen from its environment. The env helper builds each
 * environment from plain values, and choose_profile turns it into a colour mode, a glyph mode, a
 * cursor shape method and whether erasing fills with the background colour. The database
 * description is handed in rather than looked up, so the results do not depend on the entries
 * installed. can_draw and is_utf8_codeset, which answer simpler questions from a name, are checked
 * on their own.
 */
#include "platform/terminal/terminal_description.hpp"
#include "platform/terminal/terminal_environment.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace mirl::platform {
namespace {

// What the terminal database says of the names the cases use.
constexpr TerminalDescription eight_colours{8, false, true, false, 80, 24};
// Like eight_colours, but with cursor shapes, the fourth value.
constexpr TerminalDescription eight_colours_shapes{8, false, true, true, 80, 24};
constexpr TerminalDescription colours_256{256, false, true, true, 80, 24};
// Lacks cursor shapes as well as the background erase, so a case that still expects shapes shows
// that they came from the terminal's name or from TMUX.
constexpr TerminalDescription colours_256_no_bce{256, false, false, false, 80, 24};
// The second value promises 24-bit colour, which is enough without COLORTERM even though the count
// says 256.
constexpr TerminalDescription direct{256, true, true, true, 80, 24};
constexpr TerminalDescription no_colours{0, false, false, false, 80, 24};

// A null pointer leaves a variable unset, while "" sets it to an empty value. The two must stay
// apart, because NO_COLOR and TERM are tested both ways. Without a description the database is
// taken not to know the name.
TerminalEnvironment env(const char* term, const char* colorterm, const char* no_color, bool utf8,
                        std::optional<TerminalDescription> description = std::nullopt,
                        const char* tmux = nullptr, const char* xterm_version = nullptr) {
    TerminalEnvironment e;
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
    e.utf8_locale = utf8;
    e.description = description;
    return e;
}

TEST(TerminalEnvironment, ProfileFollowsTermColortermNoColorAndLocale) {
    struct Case {
        TerminalEnvironment environment;
        TerminalProfile profile;
    };
    constexpr CursorShapes decscusr = CursorShapes::decscusr;
    constexpr CursorShapes no_shapes = CursorShapes::none;
    // Several sources compete here, and the cases fix which one wins. NO_COLOR outranks the rest
    // for colours alone: xterm with 24-bit colour on offer falls to none but keeps its glyphs,
    // shapes and erase. The names linux, syncterm and ansi-bbs get bold_bright whatever COLORTERM
    // says. syncterm gets cp437 even in a UTF-8 locale, so the locale decides only for names that
    // do not settle the glyphs. The erase follows the description and is false when there is none.
    const Case cases[] = {
        {env("xterm-256color", "truecolor", nullptr, true, colours_256),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true}},
        {env("xterm-256color", "24bit", nullptr, true, colours_256),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true}},
        {env("xterm-256color", "yes", nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true}},
        {env("xterm-256color", nullptr, nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, decscusr, true}},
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
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, true}},
        // GNU screen maps the 256 colours to its terminal's, passes COLORTERM
        // on but shows no 24-bit colour, and takes no cursor shape.
        {env("screen", "truecolor", nullptr, false,
             TerminalDescription{8, false, false, false, 80, 24}),
         {ColourMode::palette256, GlyphMode::ascii, no_shapes, false}},
        {env("screen.xterm-256color", "truecolor", nullptr, true, colours_256),
         {ColourMode::palette256, GlyphMode::utf8, no_shapes, true}},
        {env("screen-256color", "truecolor", nullptr, true, colours_256_no_bce),
         {ColourMode::palette256, GlyphMode::utf8, no_shapes, false}},
        // tmux uses screen's names too, and says so in TMUX.
        {env("screen", nullptr, nullptr, true, eight_colours, "/tmp/tmux-0/x"),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true}},
        {env("screen-256color", "truecolor", nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x"),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, false}},
        {env("tmux-256color", "truecolor", nullptr, true, colours_256_no_bce, "/tmp/tmux-0/x"),
         {ColourMode::truecolor, GlyphMode::utf8, decscusr, false}},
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
        {env("xterm", "truecolor", "1", true, direct),
         {ColourMode::none, GlyphMode::utf8, decscusr, true}},
        {env("pcansi", nullptr, "1", false),
         {ColourMode::none, GlyphMode::cp437, no_shapes, false}},
        // NO_COLOR set but empty asks for nothing.
        {env("xterm-16color", nullptr, "", true, eight_colours_shapes),
         {ColourMode::ansi16, GlyphMode::utf8, decscusr, true}},
    };
    for (const Case& c : cases) {
        const TerminalProfile got = choose_profile(c.environment);
        // Reads TERM without a check, so each case in the table has to set it.
        const std::string name = *c.environment.term + ' ' + c.environment.colorterm.value_or("-");
        // The parts are compared one by one, so that a failure tells which of them went wrong.
        EXPECT_EQ(got.colours, c.profile.colours) << name;
        EXPECT_EQ(got.glyphs, c.profile.glyphs) << name;
        EXPECT_EQ(got.cursor_shapes, c.profile.cursor_shapes) << name;
        EXPECT_EQ(got.background_colour_erase, c.profile.background_colour_erase) << name;
    }
    // Unset, empty and "dumb" are refused. vt100 passes although no description is given, so the
    // name alone is enough here.
    EXPECT_FALSE(can_draw(env(nullptr, nullptr, nullptr, true)));
    EXPECT_FALSE(can_draw(env("", nullptr, nullptr, true)));
    EXPECT_FALSE(can_draw(env("dumb", nullptr, nullptr, true)));
    EXPECT_TRUE(can_draw(env("vt100", nullptr, nullptr, true)));
}

// Case and the hyphen do not matter, so the spellings that systems use for UTF-8 all count.
// ANSI_X3.4-1968 is the name the C library gives plain ASCII, as in the C locale, and must not
// pass for UTF-8; neither must an empty name.
TEST(TerminalEnvironment, Utf8CodesetNames) {
    EXPECT_TRUE(is_utf8_codeset("UTF-8"));
    EXPECT_TRUE(is_utf8_codeset("utf8"));
    EXPECT_TRUE(is_utf8_codeset("Utf-8"));
    EXPECT_FALSE(is_utf8_codeset("ANSI_X3.4-1968"));
    EXPECT_FALSE(is_utf8_codeset("ISO-8859-1"));
    EXPECT_FALSE(is_utf8_codeset(""));
}

} // namespace
} // namespace mirl::platform
