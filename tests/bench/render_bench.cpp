// Bytes the painter sends for the screens and edits that matter most, in
// each colour mode, and the time a present takes. Prints figures only.
#include "console/text_screen.hpp"
#include "platform/terminal/terminal_painter.hpp"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using mirl::TextScreen;
using namespace mirl::platform;

struct Mode {
    const char* name;
    TerminalProfile profile;
};

// The first entry must stay truecolor: the timing at the end of main takes modes[0] and prints
// that name. Entries that leave out the last member get the profile's default for repeated glyphs.
constexpr Mode modes[] = {
    {"truecolor",
     {ColourMode::truecolor, GlyphMode::utf8, CursorShapes::decscusr, true, RepeatedGlyphs::all}},
    {"256 colours",
     {ColourMode::palette256, GlyphMode::utf8, CursorShapes::decscusr, true, RepeatedGlyphs::all}},
    {"16 colours",
     {ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr, true, RepeatedGlyphs::all}},
    {"16, no bce", {ColourMode::ansi16, GlyphMode::utf8, CursorShapes::decscusr, false}},
    {"Linux console",
     {ColourMode::bold_bright, GlyphMode::utf8, CursorShapes::linux_console, true}},
    {"NO_COLOR", {ColourMode::none, GlyphMode::utf8, CursorShapes::decscusr, false}},
};

// The bytes of `painting`, its terminal kept in `terminal`.
std::size_t sent(TerminalState& terminal, Painting painting) {
    // The next paint works out its differences from this state, so each painting has to be stored
    // here, even when its byte count is not used.
    terminal = painting.after;
    return painting.bytes.size();
}

// A terminal after a reset, with the model synced as the console does.
struct Bench {
    // reset_bytes covers only the fresh painting of a blank frame. The present after it is not
    // counted; it brings the terminal level with the model, so that a figure measures its own
    // changes alone.
    explicit Bench(TerminalProfile profile) : profile(profile) {
        screen.reset();
        reset_bytes = sent(terminal, paint_afresh(terminal, VideoFrame{}, profile));
        present();
    }
    std::size_t present() {
        const std::size_t bytes = sent(terminal, paint(terminal, screen.frame(), profile));
        // The hint speaks of scrolling since the last present; left standing, it would announce
        // the same scroll again with the next frame.
        screen.scroll = {};
        return bytes;
    }
    TerminalProfile profile;
    TerminalState terminal;
    TextScreen screen;
    std::size_t reset_bytes = 0;
};

void draw_header(TextScreen& screen) {
    screen.clear_screen();
    screen.set_colours(14, 1);
    screen.print_text("MIRLList Application Generator", false);
    screen.set_colours(15, 1);
    screen.print_text(std::string(27, ' ') + "Kestrel Loft sysop crew", true);
    screen.print_text("", true);
    screen.set_colours(std::nullopt, 0);
}

// The header and a prompt with the cursor after it, the answer typed so far.
void ask(Bench& bench, const std::string& typed) {
    draw_header(bench.screen);
    bench.screen.set_colours(11, std::nullopt);
    // The prompt is 20 characters long, so an answer starts in column 21; the cursor positions set
    // further down rely on this.
    bench.screen.print_text("Name of BBS      :  ", false);
    bench.screen.set_colours(15, std::nullopt);
    bench.screen.write_text(typed);
    bench.screen.cursor_visible = true;
    // The bytes of this present are dropped: the screen it paints is the starting point from which
    // the callers measure.
    bench.present();
}

std::size_t typed_at_end(Bench& bench) {
    ask(bench, std::string(20, 'a'));
    bench.screen.write_text("b");
    return bench.present();
}

std::size_t inserted_in_middle(Bench& bench) {
    std::string answer;
    for (int i = 0; i < 60; ++i) {
        answer += static_cast<char>('a' + i % 26);
    }
    ask(bench, answer);
    // One character inserted at the 30th: the rest of the answer moves right.
    const std::string after = answer.substr(0, 29) + 'X' + answer.substr(29);
    bench.screen.cursor_row = 3;
    bench.screen.cursor_column = 21;
    bench.screen.write_text(after);
    bench.screen.cursor_row = 3;
    // The X is the 30th character and stands in column 50; the cursor goes to column 51, just
    // after it.
    bench.screen.cursor_column = 21 + 30;
    return bench.present();
}

std::size_t pasted_block(Bench& bench) {
    ask(bench, "");
    std::string block;
    for (int i = 0; i < 255; ++i) {
        block += static_cast<char>('a' + i % 26);
    }
    bench.screen.write_text(block);
    return bench.present();
}

std::size_t window_scroll(Bench& bench) {
    bench.screen.clear_screen();
    for (int row = 1; row <= 24; ++row) {
        bench.screen.print_text("Line " + std::to_string(row) + " of the file, shown by TYPE.",
                                row < 24);
    }
    bench.present();
    bench.screen.print_text("", true);
    bench.screen.print_text("One more line at the bottom of the window.", false);
    return bench.present();
}

std::size_t header_screen(Bench& bench) {
    draw_header(bench.screen);
    return bench.present();
}

// The terminal already shows this very frame, so an ordinary paint would have next to nothing to
// send; paint_afresh draws it whole regardless.
std::size_t repaint(Bench& bench) {
    ask(bench, "Kestrel Loft");
    return sent(bench.terminal, paint_afresh(bench.terminal, bench.screen.frame(), bench.profile));
}

// Each measure builds its own starting screen on the bench it is given and returns the bytes of
// its last painting only.
struct Figure {
    const char* name;
    std::function<std::size_t(Bench&)> measure;
};

} // namespace

int main() {
    const Figure figures[] = {
        {"header screen after the reset", header_screen},
        {"typed character at the end of an answer", typed_at_end},
        {"character inserted in a 60-character answer", inserted_in_middle},
        {"255-character pasted block", pasted_block},
        {"scroll of the window by one line", window_scroll},
        {"full repaint of a question screen", repaint},
    };
    std::printf("Bytes sent to the terminal\n");
    std::printf("%-46s", "");
    for (const Mode& mode : modes) {
        std::printf("%15s", mode.name);
    }
    std::printf("\n%-46s", "display reset (clear, paint 80x25)");
    for (const Mode& mode : modes) {
        std::printf("%15zu", Bench(mode.profile).reset_bytes);
    }
    std::printf("\n");
    for (const Figure& figure : figures) {
        std::printf("%-46s", figure.name);
        for (const Mode& mode : modes) {
            // A new bench for every figure and mode keeps the screen and terminal state of one
            // measurement out of the next.
            Bench bench(mode.profile);
            std::printf("%15zu", figure.measure(bench));
        }
        std::printf("\n");
    }

    // Time of a present that changes one line of text, and of one that
    // changes nothing (the diff alone).
    Bench bench(modes[0].profile);
    ask(bench, "");
    constexpr int rounds = 2000;
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    for (int i = 0; i < rounds; ++i) {
        bench.screen.cursor_column = 21;
        bench.screen.write_text(std::string(40, static_cast<char>('a' + i % 26)));
        bench.present();
    }
    const auto changed = clock::now() - start;
    start = clock::now();
    for (int i = 0; i < rounds; ++i) {
        bench.present();
    }
    const auto unchanged = clock::now() - start;
    // The mean over all rounds in microseconds: 10 ms for the 2000 rounds gives 5.0.
    const auto per = [](clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / rounds;
    };
    std::printf(
        "\nTime per present (truecolor): one line changed %.1f us, nothing changed %.1f us\n",
        per(changed), per(unchanged));
    return 0;
}
