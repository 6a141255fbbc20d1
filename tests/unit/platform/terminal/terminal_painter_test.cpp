#include "checked_terminal.hpp"
#include "console/text_screen.hpp"
#include "frame_check.hpp"
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "scratch_directory.hpp"
#include "scripted_interview.hpp"
#include "temp_dir.hpp"
#include "virtual_terminal.hpp"

#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <string>

namespace mirl {
namespace {

using e2e::VirtualTerminal;
using platform::ColourMode;
using platform::CursorShapes;
using platform::GlyphMode;
using platform::RepeatedGlyphs;
using platform::TerminalProfile;

constexpr CursorShapes decscusr = CursorShapes::decscusr;
constexpr TerminalProfile truecolor{ColourMode::truecolor, GlyphMode::utf8, decscusr};
constexpr TerminalProfile ansi16{ColourMode::ansi16, GlyphMode::utf8, decscusr};
constexpr TerminalProfile linux_console{ColourMode::bold_bright, GlyphMode::utf8,
                                        CursorShapes::linux_console};
constexpr TerminalProfile no_colour{ColourMode::none, GlyphMode::utf8, decscusr};
// A VT100: neither colours nor cursor shapes, and no erase within a line.
constexpr TerminalProfile vt100{.colours = ColourMode::none,
                                .glyphs = GlyphMode::utf8,
                                .cursor_shapes = CursorShapes::none,
                                .erase_characters = false};
// Terminals that erase in the current background.
constexpr TerminalProfile truecolor_bce{ColourMode::truecolor, GlyphMode::utf8, decscusr, true};
constexpr TerminalProfile ansi16_bce{ColourMode::ansi16, GlyphMode::utf8, decscusr, true};
constexpr TerminalProfile palette256_bce{ColourMode::palette256, GlyphMode::utf8, decscusr, true};
constexpr TerminalProfile linux_bce{ColourMode::bold_bright, GlyphMode::utf8,
                                    CursorShapes::linux_console, true};
// Terminals that repeat with REP: xterm, every glyph, and tmux, only a glyph
// of one byte, with the erase; the PC-font terminals, and others, without it.
constexpr RepeatedGlyphs every_glyph = RepeatedGlyphs::all;
constexpr RepeatedGlyphs one_byte = RepeatedGlyphs::one_byte;
constexpr TerminalProfile palette256_repeat{ColourMode::palette256, GlyphMode::utf8, decscusr, true,
                                            every_glyph};
constexpr TerminalProfile ansi16_repeat{ColourMode::ansi16, GlyphMode::utf8, decscusr, true,
                                        every_glyph};
constexpr TerminalProfile tmux{ColourMode::palette256, GlyphMode::utf8, decscusr, true, one_byte};
constexpr TerminalProfile pc_font{ColourMode::bold_bright, GlyphMode::cp437, CursorShapes::none,
                                  false, one_byte};
constexpr TerminalProfile repeat_no_bce{ColourMode::ansi16, GlyphMode::utf8, decscusr, false,
                                        one_byte};
// Terminals that insert and delete characters (ICH, DCH): xterm's kind,
// with the erase in the background and REP; GNU screen's, without either;
// a VT220, without colours.
constexpr TerminalProfile xterm_moves{.colours = ColourMode::palette256,
                                      .glyphs = GlyphMode::utf8,
                                      .background_colour_erase = true,
                                      .repeat = every_glyph,
                                      .insert_delete_characters = true};
constexpr TerminalProfile screen_moves{
    .colours = ColourMode::palette256, .glyphs = GlyphMode::utf8, .insert_delete_characters = true};
constexpr TerminalProfile vt220_moves{.colours = ColourMode::none,
                                      .glyphs = GlyphMode::utf8,
                                      .cursor_shapes = CursorShapes::none,
                                      .insert_delete_characters = true};
constexpr TerminalProfile every_profile[] = {
    truecolor,     ansi16,         linux_console, no_colour,         vt100,         truecolor_bce,
    ansi16_bce,    palette256_bce, linux_bce,     palette256_repeat, ansi16_repeat, tmux,
    repeat_no_bce, xterm_moves,    screen_moves,  vt220_moves};

// What the painter's bytes make an in-memory terminal show, and the screen
// model that feeds it, synced as the console does.
struct Rig {
    explicit Rig(TerminalProfile profile, int columns = 80, int lines = 25)
        : profile(profile), terminal(columns, lines, profile.glyphs != GlyphMode::ascii) {
        platform::set_size(shown, columns, lines);
        screen.reset();
        sent = take(platform::paint_afresh(shown, platform::VideoFrame{}, profile));
        terminal.feed(test::as_utf8(profile.glyphs, sent));
    }

    std::string present() {
        sent = take(platform::paint(shown, screen.frame(), profile));
        screen.scroll = {};
        terminal.feed(test::as_utf8(profile.glyphs, sent));
        return sent;
    }

    // The last frame in full, on a terminal cleared first.
    std::string repaint() {
        sent = take(platform::paint_afresh(shown, screen.frame(), profile));
        terminal.feed(test::as_utf8(profile.glyphs, sent));
        return sent;
    }

    // The painting's bytes, its terminal kept.
    std::string take(platform::Painting painting) {
        shown = painting.after;
        return painting.bytes;
    }

    TerminalProfile profile;
    platform::TerminalState shown;
    VirtualTerminal terminal;
    TextScreen screen;
    std::string sent;
};

// Every cell of the picture and the cursor as `frame` has them.
::testing::AssertionResult shows_frame(TerminalProfile profile, const VirtualTerminal& terminal,
                                       const platform::VideoFrame& frame) {
    return test::shows_frame(terminal, frame,
                             {.colours = profile.colours != ColourMode::none,
                              .cursor_shape = profile.cursor_shapes == decscusr,
                              .glyphs = profile.glyphs});
}

// Every cell of the 80x25 picture and the cursor as the model has them.
::testing::AssertionResult shows_model(const Rig& rig) {
    return shows_frame(rig.profile, rig.terminal, rig.screen.frame());
}

int count_of(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

int sgr_count(const std::string& bytes) {
    const std::regex sgr("\x1b\\[[0-9;]*m");
    return static_cast<int>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), sgr), {}));
}

// A prompt with the cursor after it, as answer input shows it.
void show_prompt(Rig& rig) {
    rig.screen.set_colours(14, std::nullopt);
    rig.screen.print_text("Name of BBS? ", false);
    rig.screen.cursor_visible = true;
    rig.present();
}

TEST(TerminalPainter, TypedCharacterAtTheEndCostsOneByte) {
    for (const TerminalProfile profile : every_profile) {
        Rig rig(profile);
        show_prompt(rig);
        rig.screen.write_text("K");
        rig.present();
        for (const char c : std::string("estrel")) {
            rig.screen.write_text(std::string(1, c));
            EXPECT_EQ(rig.present(), std::string(1, c));
        }
        EXPECT_TRUE(shows_model(rig));
    }
}

// Down to the start of a line below, a carriage return and line feeds are
// shorter than a cursor position.
TEST(TerminalPainter, TheCursorGoesDownByLineFeedsWhereThatIsShorter) {
    for (const TerminalProfile profile : every_profile) {
        Rig rig(profile);
        show_prompt(rig);
        rig.screen.print_text("", true);
        EXPECT_EQ(rig.present(), "\r\n");
        rig.screen.print_text("", true);
        rig.screen.print_text("", true);
        EXPECT_EQ(rig.present(), "\n\n");
        EXPECT_TRUE(shows_model(rig));
    }
}

TEST(TerminalPainter, ColourIsSentOnlyWhenItChanges) {
    Rig rig(ansi16);
    rig.screen.set_colours(14, 1);
    rig.screen.print_text(std::string(30, 'a'), false);
    EXPECT_EQ(sgr_count(rig.present()), 1);
    rig.screen.set_colours(15, 1);
    rig.screen.print_text(std::string(50, 'b'), true);
    rig.screen.set_colours(11, 0);
    rig.screen.print_text("one", false);
    rig.screen.print_text(" two", false);
    // White on blue, then light cyan on black for both texts.
    EXPECT_EQ(sgr_count(rig.present()), 2);
    EXPECT_TRUE(shows_model(rig));
}

TEST(TerminalPainter, ScrollIsSentAsATerminalScroll) {
    Rig rig(truecolor);
    for (int row = 1; row <= 24; ++row) {
        rig.screen.print_text("line " + std::to_string(row) + std::string(40, '.'), row < 24);
    }
    rig.present();
    rig.screen.new_line();
    rig.screen.print_text("line 25", false);
    const std::string first = rig.present();
    EXPECT_EQ(count_of(first, "\x1b[1;24r"), 1);
    EXPECT_EQ(count_of(first, "\n"), 1);
    EXPECT_LT(first.size(), 160U) << "the lines that moved must not be drawn again";
    EXPECT_TRUE(shows_model(rig));

    rig.screen.new_line();
    rig.screen.new_line();
    rig.screen.print_text("line 27", false);
    const std::string second = rig.present();
    EXPECT_EQ(count_of(second, "r"), 0) << "the scrolling region is already set";
    EXPECT_EQ(count_of(second, "\n"), 2);
    EXPECT_TRUE(shows_model(rig));
}

TEST(TerminalPainter, NothingIsDrawnOutsideThePicture) {
    for (const TerminalProfile profile : {ansi16, ansi16_bce, ansi16_repeat, repeat_no_bce}) {
        Rig rig(profile, 100, 30);
        rig.screen.set_colours(14, 1);
        rig.screen.print_text(std::string(80, '='), true);
        rig.present();
        // Scrolls of lines 1-24 and, as a command's output does, of all 25 lines,
        // with a blue background in force.
        for (int i = 0; i < 30; ++i) {
            rig.screen.print_text("printed " + std::to_string(i), true);
        }
        rig.present();
        rig.screen.teletype_write(std::string(200, 'x') + "\r\n\n\n");
        rig.present();
        rig.screen.at(25, 80) = ScreenCell{'#', 0x1E};
        rig.screen.at(24, 80) = ScreenCell{'#', 0x1E};
        rig.present();
        EXPECT_TRUE(shows_model(rig));
        for (int row = 1; row <= 30; ++row) {
            for (int column = row <= 25 ? 81 : 1; column <= 100; ++column) {
                const e2e::TerminalCell cell = rig.terminal.cell(row, column);
                ASSERT_EQ(cell.character, U' ') << row << ',' << column;
                ASSERT_EQ(cell.bg, e2e::default_colour) << row << ',' << column;
            }
        }
        // Blank runs that end at the picture's edge: erased by count, never to
        // the end of the terminal's line.
        rig.screen.set_colours(7, 4);
        rig.screen.clear_screen();
        rig.screen.print_text("red", false);
        rig.present();
        EXPECT_TRUE(shows_model(rig));
        for (int row = 1; row <= 30; ++row) {
            ASSERT_EQ(rig.terminal.cell(row, row <= 25 ? 81 : 1).bg, e2e::default_colour) << row;
        }
    }
}

TEST(TerminalPainter, CellBytesNeverReachTheTerminalAsControlCodes) {
    // Escape sequences, and CR and LF as cursor moves.
    const std::regex csi("\x1b\\[[0-9;?]*[ ]?[@-~]|\r|\n");
    for (const GlyphMode glyphs : {GlyphMode::utf8, GlyphMode::cp437, GlyphMode::ascii}) {
        Rig rig({ColourMode::ansi16, glyphs, decscusr});
        for (int c = 0; c < 256; ++c) {
            rig.screen.at(1 + c / 64, 1 + c % 64) = ScreenCell{static_cast<std::uint8_t>(c), 7};
        }
        const std::string text = std::regex_replace(rig.present(), csi, "");
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            ASSERT_TRUE(byte >= 0x20 && byte != 0x7F)
                << "control code " << int{byte} << " at " << i;
            // No C1 control either: in UTF-8 that is C2 80..C2 9F.
            if (glyphs == GlyphMode::utf8 && byte == 0xC2 && i + 1 < text.size()) {
                ASSERT_GE(static_cast<unsigned char>(text[i + 1]), 0xA0);
            }
            if (glyphs == GlyphMode::ascii) {
                ASSERT_LT(byte, 0x7F);
            }
        }
        EXPECT_TRUE(shows_model(rig));
    }
}

TEST(TerminalPainter, FollowsTheModelThroughEveryKindOfChange) {
    for (const TerminalProfile profile : every_profile) {
        Rig rig(profile);
        std::mt19937 random(1234);
        auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        for (int step = 0; step < 400; ++step) {
            TextScreen& screen = rig.screen;
            switch (pick(0, 9)) {
            case 0:
                screen.clear_screen();
                break;
            case 1:
                screen.set_colours(pick(0, 31), pick(0, 7));
                break;
            case 2:
                screen.new_line();
                break;
            case 3:
                screen.toggle_key_line();
                break;
            case 4:
                screen.teletype_write(std::string(static_cast<std::size_t>(pick(0, 120)), 'T') +
                                      "\r\n");
                break;
            case 5:
                screen.cursor_visible = !screen.cursor_visible;
                screen.cursor_shape = pick(0, 1) == 0 ? platform::CursorShape::underline
                                                      : platform::CursorShape::half_block;
                break;
            default: {
                std::string text;
                for (int i = pick(0, 90); i > 0; --i) {
                    text += static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick('a', 'z'));
                }
                screen.print_text(text, pick(0, 1) == 0);
            }
            }
            if (pick(0, 2) == 0) {
                rig.present();
                ASSERT_TRUE(shows_model(rig)) << "step " << step;
            }
        }
    }
}

// In the terminal's own sequence, or not at all where it takes none, and
// only when the shape changes.
TEST(TerminalPainter, CursorShapeIsSentOnlyWhenItChanges) {
    struct Case {
        TerminalProfile profile;
        const char* underline;
        const char* block;
        const char* reset;
    };
    const Case cases[] = {
        {truecolor, "\x1b[4 q", "\x1b[2 q", "\x1b[0 q"},
        {linux_console, "\x1b[?2c", "\x1b[?4c", "\x1b[?0c"},
        {vt100, "", "", ""},
    };
    const std::regex any_shape("\x1b\\[[0-9]* q|\x1b\\[\\?[0-9]+c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.underline);
        Rig rig(c.profile);
        show_prompt(rig);
        const bool shapes = *c.underline != '\0';
        EXPECT_EQ(std::regex_search(rig.sent, any_shape), shapes);
        if (shapes) {
            EXPECT_EQ(count_of(rig.sent, c.underline), 1);
        }
        rig.screen.cursor_shape = platform::CursorShape::half_block;
        EXPECT_EQ(rig.present(), c.block);
        EXPECT_EQ(rig.present(), "");
        rig.screen.cursor_visible = false;
        EXPECT_EQ(rig.present(), "\x1b[?25l");
        rig.screen.cursor_visible = true;
        EXPECT_EQ(rig.present(), "\x1b[?25h");
        const std::string sent = rig.take(platform::release(rig.shown, rig.profile));
        EXPECT_EQ(std::regex_search(sent, any_shape), shapes);
        EXPECT_NE(sent.find(c.reset), std::string::npos);
    }
}

TEST(TerminalPainter, ReleaseGivesTheTerminalBackWithThePictureOnIt) {
    Rig rig(ansi16);
    for (int i = 0; i < 30; ++i) {
        rig.screen.print_text("text", true);
    }
    rig.screen.print_text("end", false);
    show_prompt(rig);
    const std::string sent = rig.take(platform::release(rig.shown, rig.profile));
    rig.terminal.feed(sent);
    for (const char* sequence : {"\x1b[?25h", "\x1b[0 q", "\x1b[r", "\x1b[0m"}) {
        EXPECT_EQ(count_of(sent, sequence), 1) << sequence;
    }
    const e2e::CursorState cursor = rig.terminal.cursor();
    EXPECT_EQ(cursor.row, rig.screen.cursor_row);
    EXPECT_EQ(cursor.column, rig.screen.cursor_column);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(rig.terminal.row_text(24), "endName of BBS?");
    EXPECT_EQ(sent, platform::release_bytes(rig.profile)) << "the crash handler sends the same";
}

TEST(TerminalPainter, LinuxConsoleGetsItsOwnCursorSequences) {
    Rig rig(linux_console);
    show_prompt(rig);
    EXPECT_EQ(count_of(rig.sent, "\x1b[?2c"), 1);
    EXPECT_EQ(count_of(rig.sent, " q"), 0);
    const std::string sent = rig.take(platform::release(rig.shown, rig.profile));
    EXPECT_EQ(count_of(sent, "\x1b[?0c"), 1);
    EXPECT_EQ(count_of(sent, " q"), 0);
}

TEST(TerminalPainter, RepaintDrawsTheLastFrameAgain) {
    Rig rig(truecolor);
    rig.screen.set_colours(14, 1);
    rig.screen.print_text("MIRLList Application Generator", true);
    rig.screen.set_colours(7, 0);
    show_prompt(rig);
    rig.terminal.feed("\x1b[0m\x1b[2J\x1b[10;10Hnoise");
    rig.repaint();
    EXPECT_TRUE(shows_model(rig));
}

TEST(TerminalPainter, SmallTerminalGetsWhatFits) {
    Rig rig(ansi16, 70, 20);
    for (int i = 0; i < 30; ++i) {
        rig.screen.print_text("row " + std::to_string(i) + std::string(72, '-'), true);
    }
    const std::string sent = rig.present();
    const std::regex cup("\x1b\\[([0-9]+)(;([0-9]+))?H");
    for (auto it = std::sregex_iterator(sent.begin(), sent.end(), cup);
         it != std::sregex_iterator(); ++it) {
        EXPECT_LE(std::stoi((*it)[1]), 20);
        if ((*it)[3].matched) {
            EXPECT_LE(std::stoi((*it)[3]), 70);
        }
    }
    for (int row = 1; row <= 20; ++row) {
        std::string want;
        for (int column = 1; column <= 70; ++column) {
            want += static_cast<char>(rig.screen.at(row, column).character);
        }
        EXPECT_EQ(rig.terminal.row_text(row), want.erase(want.find_last_not_of(' ') + 1));
    }
}

// The erase sequences: ED below, EL and ECH. The display-wide ED after SGR 0
// does not count, as it erases in the default colours.
bool erases(const std::string& bytes) {
    const std::regex erase("\x1b\\[[0-9]*[KX]|\x1b\\[J");
    return std::regex_search(bytes, erase);
}

// A full screen of text, then another of the same kind.
void fill_screen(Rig& rig, char c, int background) {
    rig.screen.set_colours(14, background);
    rig.screen.clear_screen();
    for (int row = 1; row <= 24; ++row) {
        rig.screen.print_text(std::string(static_cast<std::size_t>(20 + row * 2), c), row < 24);
    }
}

TEST(TerminalPainter, EraseOnlyWhereTheTerminalErasesInTheBackground) {
    struct Case {
        TerminalProfile profile;
        bool erases;
    };
    // Without colours the default colours are the right ones.
    const Case cases[] = {{ansi16, false},    {truecolor, false}, {linux_console, false},
                          {ansi16_bce, true}, {linux_bce, true},  {no_colour, true}};
    for (const Case& c : cases) {
        Rig rig(c.profile);
        std::string sent = rig.sent;
        fill_screen(rig, 'x', 1);
        sent += rig.present();
        fill_screen(rig, 'y', 0);
        sent += rig.present();
        rig.screen.print_text("", true);
        rig.screen.print_text("one line down", true);
        sent += rig.present();
        EXPECT_EQ(erases(sent), c.erases) << static_cast<int>(c.profile.colours);
        EXPECT_TRUE(shows_model(rig));
    }
}

// Blanks inside a line are erased with ECH only where the terminal has it;
// a VT100 gets spaces there, and the erases to the line's and screen's end.
TEST(TerminalPainter, ErasesCellsOnlyWhereTheTerminalHasTheErase) {
    const std::regex erase_cells("\x1b\\[[0-9]*X");
    for (const TerminalProfile profile : {no_colour, vt100}) {
        Rig rig(profile);
        fill_screen(rig, 'x', 0);
        rig.present();
        rig.screen.cursor_row = 3;
        rig.screen.cursor_column = 4;
        rig.screen.write_text(std::string(12, ' '));
        rig.screen.cursor_row = 5;
        rig.screen.cursor_column = 1;
        rig.screen.write_text(std::string(20, ' ') + "kept");
        const std::string sent = rig.present();
        EXPECT_EQ(std::regex_search(sent, erase_cells), profile.erase_characters) << sent;
        EXPECT_TRUE(shows_model(rig));
    }
}

// A character inserted or deleted at the start of an answer of four lines
// moves the rest of each line sideways where the terminal can (ICH, DCH): a
// move, the insert or delete and the glyph that wraps across, each line;
// the whole answer again elsewhere. Where the terminal erases in another
// colour than the cell's, the blank a delete leaves is drawn; in a window
// wider than the picture, where cells would move beyond it, nothing moves.
TEST(TerminalPainter, EditsInsideALongAnswerMoveTheRestSideways) {
    struct Case {
        TerminalProfile profile;
        int columns;
        std::size_t most; // bytes of the insert, and of the delete
    };
    const Case cases[] = {{xterm_moves, 80, 60},        {screen_moves, 80, 75},
                          {vt220_moves, 80, 60},        {xterm_moves, 100, 400},
                          {palette256_repeat, 80, 400}, {no_colour, 80, 400}};
    std::string answer;
    for (int i = 0; answer.size() < 250; ++i) {
        answer += i % 6 == 5 ? ' ' : static_cast<char>('a' + i * 7 % 26);
    }
    const std::regex moved("\x1b\\[[0-9]*[@P]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile.insert_delete_characters ? "moves cells" : "draws them");
        SCOPED_TRACE(c.columns);
        Rig rig(c.profile, c.columns);
        const bool moves = c.profile.insert_delete_characters && c.columns <= 80;
        rig.screen.set_colours(14, 1);
        rig.screen.clear_screen();
        rig.screen.cursor_row = 7;
        rig.screen.print_text("Name of BBS      :  ", false);
        rig.screen.set_colours(15, 1);
        rig.screen.write_text(answer);
        rig.present();
        // The cursor after the insert, and where the delete leaves it; last
        // a block of two, its second the character that stood there, which
        // the blanks an insert opens must not be taken to show.
        for (const auto& [edited, cursor] : {std::pair{"X" + answer, 22},
                                             {answer + " ", 21},
                                             {"X" + answer.substr(1, 1) + answer, 23}}) {
            rig.screen.cursor_row = 7;
            rig.screen.cursor_column = 21;
            rig.screen.write_text(edited);
            rig.screen.cursor_row = 7;
            rig.screen.cursor_column = cursor;
            const std::string sent = rig.present();
            EXPECT_LE(sent.size(), c.most) << sent;
            EXPECT_EQ(std::regex_search(sent, moved), moves) << sent;
            EXPECT_TRUE(shows_model(rig));
        }
    }
}

TEST(TerminalPainter, ErasesInTheBackgroundEachBlankNeeds) {
    Rig rig(ansi16_bce);
    fill_screen(rig, '#', 0);
    rig.present();
    // Blue, green and black blanks side by side and line by line.
    rig.screen.set_colours(7, 1);
    rig.screen.clear_screen();
    rig.screen.print_text(std::string(30, ' '), false);
    rig.screen.set_colours(7, 2);
    rig.screen.print_text(std::string(50, ' '), true);
    rig.screen.set_colours(7, 0);
    rig.screen.print_text("black from here on", true);
    rig.present();
    EXPECT_TRUE(shows_model(rig));
    // The tail of a line blanked in another background than the pen's.
    rig.screen.set_colours(15, 4);
    rig.screen.cursor_row = 2;
    rig.screen.cursor_column = 6;
    rig.screen.write_text(std::string(75, ' '));
    rig.present();
    EXPECT_TRUE(shows_model(rig));
}

// The erase below takes the background most of the lines it reaches end
// in, the last line's included: a black line, a green one and two blue
// ones are erased in blue, the green one drawn after.
TEST(TerminalPainter, EraseBelowTakesTheBackgroundOfMostLines) {
    Rig rig(ansi16_bce);
    fill_screen(rig, '#', 0);
    rig.present();
    for (const auto& [row, background] : {std::pair{22, 0}, {23, 2}, {24, 1}, {25, 1}}) {
        rig.screen.set_colours(7, background);
        rig.screen.cursor_row = row;
        rig.screen.cursor_column = 1;
        rig.screen.write_text(std::string(80, ' '));
    }
    rig.screen.cursor_row = 1;
    const std::string sent = rig.present();
    EXPECT_EQ(count_of(sent, "44m\x1b[J"), 1) << "an erase below in blue: " << sent;
    EXPECT_TRUE(shows_model(rig));
}

TEST(TerminalPainter, AClearedScreenIsNotDrawnAgainBlankByBlank) {
    for (const TerminalProfile profile : {ansi16_bce, truecolor_bce, no_colour}) {
        Rig rig(profile);
        EXPECT_EQ(count_of(rig.sent, " "), 0) << "the reset erases";
        fill_screen(rig, 'z', 0);
        rig.present();
        rig.screen.clear_screen();
        rig.screen.print_text("short", false);
        const std::string cleared = rig.present();
        EXPECT_EQ(count_of(cleared, " "), 0) << cleared;
        EXPECT_TRUE(shows_model(rig));
        // What the erase left is known: nothing is sent again.
        EXPECT_EQ(rig.present(), "");
        rig.screen.print_text("er", false);
        EXPECT_EQ(rig.present(), "er");
        EXPECT_TRUE(shows_model(rig));
    }
}

// A character inserted in an answer: the tail is drawn again and the cursor
// goes back. Hidden meanwhile only when the tail is long enough for the
// cursor's trip to be seen at a slow line; never for a move alone.
TEST(TerminalPainter, CursorIsHiddenOnlyWhileALongRedrawMovesIt) {
    struct Case {
        const char* answer;
        int back; // the cells left of the cursor where the character goes in
        bool hidden;
    };
    const Case cases[] = {
        {"Kestrel Loft", 4, false},
        {"Kestrel Loft BBS, a board of many doors", 10, false},
        {"Kestrel Loft BBS, a board of many doors", 30, true},
    };
    for (const TerminalProfile profile : {ansi16, ansi16_bce}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.back);
            Rig rig(profile);
            show_prompt(rig);
            rig.screen.write_text(c.answer);
            rig.present();
            const std::string answer = c.answer;
            const std::string tail =
                answer.substr(answer.size() - static_cast<std::size_t>(c.back));
            rig.screen.cursor_column -= c.back;
            rig.screen.write_text('X' + tail);
            rig.screen.cursor_column -= c.back;
            const std::string inserted = rig.present();
            EXPECT_EQ(inserted.rfind("\x1b[?25l", 0) == 0, c.hidden) << inserted;
            EXPECT_EQ(count_of(inserted, "\x1b[?25h"), c.hidden ? 1 : 0) << inserted;
            EXPECT_TRUE(shows_model(rig));
            rig.screen.cursor_column += 2;
            EXPECT_EQ(count_of(rig.present(), "\x1b[?25"), 0);
            EXPECT_TRUE(shows_model(rig));
        }
    }
}

// The REPs sent, as "glyph count" ("= 39"): each with the byte before it.
std::vector<std::string> repeats_in(const std::string& bytes) {
    const std::regex rep("([\\s\\S])\x1b\\[([0-9]*)b");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), rep);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str() + ' ' + ((*it)[2].length() > 0 ? (*it)[2].str() : "1"));
    }
    return found;
}

// Runs of one glyph in one pen where the terminal repeats: a REP right after
// the glyph where that is shorter, never past the picture's last column, and
// never across a change of colour; blanks as a space and a REP where nothing
// erases in the background.
TEST(TerminalPainter, RepeatsARunOfOneGlyphInOnePen) {
    struct Cell {
        int column;
        int count;
        std::uint8_t character;
        std::uint8_t attribute;
    };
    struct Case {
        const char* name;
        TerminalProfile profile;
        std::vector<Cell> runs; // on line 3, over a blank line
        std::vector<std::string> repeats;
    };
    const Case cases[] = {
        {"to the right margin", ansi16_repeat, {{41, 40, '=', 0x0E}}, {"= 39"}},
        {"to the right margin, with the PC font", pc_font, {{41, 40, '=', 0x0E}}, {"= 39"}},
        // A REP that stops one short of the last column: some terminals would
        // wrap the glyph after it, so the run's last cell goes as a glyph.
        {"one short of the right margin",
         ansi16_repeat,
         {{41, 39, '=', 0x0E}, {80, 1, 'S', 0x0E}},
         {"= 37"}},
        {"a run of one", ansi16_repeat, {{10, 1, 'a', 0x07}, {11, 1, 'b', 0x07}}, {}},
        {"shorter as glyphs", ansi16_repeat, {{10, 5, 'x', 0x07}}, {}},
        {"shorter as a REP", ansi16_repeat, {{10, 6, 'x', 0x07}}, {"x 5"}},
        // Three bytes a glyph in UTF-8, one with the PC font.
        {"UTF-8 glyphs", ansi16_repeat, {{10, 3, 0xCD, 0x07}}, {"\x90 2"}},
        {"PC-font glyphs", pc_font, {{10, 3, 0xCD, 0x07}}, {}},
        // tmux repeats a glyph of one byte only.
        {"UTF-8 glyphs inside tmux", tmux, {{10, 4, 0xCD, 0x07}, {20, 5, 0x82, 0x07}}, {}},
        {"the PC font's glyphs in tmux's way", pc_font, {{10, 40, 0xB0, 0x07}}, {"\xB0 39"}},
        {"ASCII inside tmux", tmux, {{10, 6, 'x', 0x07}}, {"x 5"}},
        {"a colour changes",
         ansi16_repeat,
         {{10, 10, 'a', 0x0E}, {20, 10, 'a', 0x0F}},
         {"a 9", "a 9"}},
        {"the terminal cannot", ansi16_bce, {{10, 40, '=', 0x0E}}, {}},
        // Without bce: blanks of one background are one run whatever their
        // foregrounds; another background starts another.
        {"blanks without bce",
         repeat_no_bce,
         {{1, 20, ' ', 0x17}, {21, 20, ' ', 0x1E}, {41, 40, ' ', 0x47}},
         {"  39", "  39"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.profile);
        rig.screen.set_colours(7, 0);
        rig.screen.clear_screen();
        rig.present();
        for (const Cell& run : c.runs) {
            for (int i = 0; i < run.count; ++i) {
                rig.screen.at(3, run.column + i) = ScreenCell{run.character, run.attribute};
            }
        }
        const std::string sent = rig.present();
        EXPECT_EQ(repeats_in(sent), c.repeats) << sent;
        EXPECT_TRUE(shows_model(rig));
    }
    // A REP to the last column leaves the cursor waiting to wrap or wrapped:
    // the next change goes there with a CUP, never with CR or LF.
    Rig rig(ansi16_repeat);
    for (int column = 41; column <= 80; ++column) {
        rig.screen.at(3, column) = ScreenCell{'=', 0x07};
    }
    rig.screen.at(4, 1) = ScreenCell{'!', 0x07};
    const std::string sent = rig.present();
    EXPECT_NE(sent.find("=\x1b[39b\x1b[4H!"), std::string::npos) << sent;
    EXPECT_TRUE(shows_model(rig));
}

// A REP over cells that show its glyph already: the run is sent whole, and
// the cells stay as they were.
TEST(TerminalPainter, RepeatsOverCellsThatShowTheGlyphAlready) {
    Rig rig(repeat_no_bce);
    for (int column = 1; column <= 80; ++column) {
        rig.screen.at(6, column) = ScreenCell{'-', 0x07};
    }
    rig.present();
    rig.screen.at(6, 1) = ScreenCell{'#', 0x07};
    rig.screen.at(6, 80) = ScreenCell{'#', 0x07};
    rig.present();
    // Only the ends change back.
    rig.screen.at(6, 1) = ScreenCell{'-', 0x07};
    rig.screen.at(6, 80) = ScreenCell{'-', 0x07};
    EXPECT_EQ(repeats_in(rig.present()), std::vector<std::string>{"- 79"});
    EXPECT_TRUE(shows_model(rig));
}

// The answer's line and all below it cleared, and a question drawn two
// lines up in place of another answer: the erase goes first, where the cursor stands, and the
// cursor, never seen away from the drawing, stays shown.
TEST(TerminalPainter, EraseBelowTheCursorComesFirstWhereThatIsShorter) {
    for (const TerminalProfile profile : {no_colour, ansi16_repeat}) {
        Rig rig(profile);
        show_prompt(rig);
        for (int row = 2; row <= 7; ++row) {
            rig.screen.print_text("", true);
            rig.screen.print_text("an answer of some length, and more of it", false);
        }
        rig.present();
        ASSERT_EQ(rig.screen.cursor_row, 7);
        for (int row = 5; row <= 25; ++row) {
            for (int column = 1; row != 6 && column <= 80; ++column) {
                rig.screen.at(row, column) = ScreenCell{' ', 0x07};
            }
        }
        rig.screen.cursor_row = 5;
        rig.screen.cursor_column = 1;
        rig.screen.print_text("Is the board open all day?", false);
        const std::string sent = rig.present();
        EXPECT_EQ(sent.rfind("\r\x1b[J\x1b[5H", 0), 0U) << sent;
        EXPECT_EQ(count_of(sent, "\x1b[?25"), 0) << sent;
        EXPECT_TRUE(shows_model(rig));
    }
}

// A header that stays, one cell of it changed, over a screen cleared to its
// end but for a line: the erase goes below the header, which keeps what it
// shows, rather than before it, which would draw all of it again.
TEST(TerminalPainter, EraseBelowStartsUnderAFirstChangedLineThatKeepsItsCells) {
    Rig rig(ansi16_bce);
    rig.screen.set_colours(15, 1);
    rig.screen.clear_screen();
    rig.screen.print_text(std::string(80, '='), false);
    rig.screen.set_colours(7, 0);
    for (int row = 2; row <= 20; ++row) {
        for (int column = 1; column <= 60; ++column) {
            rig.screen.at(row, column) = ScreenCell{'x', 0x07};
        }
    }
    rig.present();
    rig.screen.at(1, 40) = ScreenCell{'#', 0x1F};
    for (int row = 2; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            rig.screen.at(row, column) = ScreenCell{' ', 0x07};
        }
    }
    rig.screen.at(12, 1) = ScreenCell{'!', 0x07};
    const std::string sent = rig.present();
    EXPECT_EQ(count_of(sent, "\x1b[J"), 1) << sent;
    EXPECT_EQ(count_of(sent, "="), 0) << sent;
    EXPECT_TRUE(shows_model(rig));
}

TEST(TerminalPainter, RepaintAfterAResizeShowsThePictureAgain) {
    for (const TerminalProfile profile : {ansi16, ansi16_bce, truecolor_bce}) {
        Rig rig(profile);
        fill_screen(rig, 'r', 0);
        show_prompt(rig);
        const std::size_t first = rig.sent.size();
        rig.terminal.resize(60, 20);
        rig.terminal.resize(80, 25);
        EXPECT_GT(rig.repaint().size(), first / 2);
        EXPECT_TRUE(shows_model(rig));
    }
}

TEST(TerminalPainter, ShowsEveryFrameOfAWholeInterview) {
    const test::ScratchDirectory dir;
    for (const TerminalProfile profile :
         {ansi16_bce, palette256_bce, truecolor_bce, ansi16, linux_bce, no_colour,
          palette256_repeat, ansi16_repeat, tmux, pc_font, repeat_no_bce, xterm_moves, screen_moves,
          vt220_moves}) {
        SCOPED_TRACE(static_cast<int>(profile.colours) * 100 +
                     static_cast<int>(profile.glyphs) * 10 +
                     (profile.background_colour_erase ? 4 : 0) + static_cast<int>(profile.repeat));
        test::CheckedTerminal checked(profile);
        EXPECT_EQ(test::run_whole_interview(checked, nullptr), 0);
        EXPECT_GT(checked.presents, 250);
        EXPECT_EQ(checked.failure, "");
        // A window made smaller loses what lay beyond; the repaint after it
        // grew again brings the picture back.
        checked.terminal().resize(60, 20);
        checked.terminal().resize(80, 25);
        checked.repaint();
        EXPECT_EQ(checked.failure, "");
        EXPECT_TRUE(test::shows_frame(checked.terminal(), checked.last(), checked.frame_check()));
    }
}

} // namespace
} // namespace mirl
