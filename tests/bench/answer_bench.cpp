// Bytes the terminal receives while an answer is typed and edited, through
// the real editor and painter, and the time a key takes. Prints figures only.
#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "console/run_time_error.hpp"
#include "fakes.hpp"
#include "platform/terminal/terminal_painter.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mirl;
using platform::Key;
using platform::KeyName;
using platform::named;
using platform::typed;

// A terminal display that counts the bytes of every present.
class MeasuredTerminal : public platform::Display {
  public:
    explicit MeasuredTerminal(platform::TerminalProfile profile) : profile_(profile) {}
    std::vector<std::size_t> presents;

    bool reset() override {
        terminal_ = platform::paint_afresh(terminal_, platform::VideoFrame{}, profile_).after;
        return true;
    }
    void present(const platform::VideoFrame& frame) override {
        platform::Painting painting = platform::paint(terminal_, frame, profile_);
        terminal_ = painting.after;
        presents.push_back(painting.bytes.size());
    }
    void beep() override { ++presents.back(); } // the BEL byte
    void repaint() override {}
    void write_plain(std::string_view) override {}
    void release() override {}

  private:
    platform::TerminalProfile profile_;
    platform::TerminalState terminal_;
};

std::vector<Key> text_keys(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) {
        keys.push_back(typed(static_cast<std::uint8_t>(c)));
    }
    return keys;
}

std::string sample(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

struct Session {
    platform::TerminalProfile profile;
    // Keys that come one at a time, as typed by hand, or all waiting at
    // once, as pasted.
    test::ScriptedKeys keys;
    MeasuredTerminal terminal{profile};
    test::FakeProcesses processes;
    Console console{TextScreen{}, terminal, keys, processes};

    // A question screen in the interview's colours, the prompt written.
    explicit Session(platform::TerminalProfile p) : profile(p) {
        reset_display(console);
        console.screen.set_colours(14, 1);
        console.screen.print_text("MIRLList Application Generator", true);
        console.screen.set_colours(11, 0);
        console.screen.print_text("", true);
        console.screen.print_text("Name of BBS      :  ", false);
        console.screen.set_colours(15, std::nullopt);
    }

    // Edits until the keys run out; returns the bytes of the last `measured`
    // presents (all those after the first wait when 0).
    std::vector<std::size_t> edit(const std::vector<Key>& script, bool pasted,
                                  std::size_t measured = 0) {
        keys.queue.assign(script.begin(), script.end());
        keys.typed_ahead = pasted;
        try {
            edit_answer_line(console, CallSite{});
        } catch (const RunTimeError&) {
            // The keys ran out: the line is left as the figure needs it.
        }
        const auto& all = terminal.presents; // the reset's, the first wait's, then the keys'
        const std::size_t from = measured == 0 ? 2 : all.size() - measured;
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
};

std::size_t sum(const std::vector<std::size_t>& v) {
    return std::accumulate(v.begin(), v.end(), std::size_t{0});
}

void print_row(const char* name, const std::vector<std::size_t>& presents) {
    const auto [low, high] = std::minmax_element(presents.begin(), presents.end());
    std::printf("%-58s %8zu %6zu %8.2f %6zu %6zu\n", name, presents.size(), sum(presents),
                static_cast<double>(sum(presents)) / static_cast<double>(presents.size()), *low,
                *high);
}

std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

} // namespace

int main() {
    struct Profile {
        const char* name;
        platform::TerminalProfile profile;
    };
    const Profile profiles[] = {
        {"truecolor, UTF-8",
         {platform::ColourMode::truecolor, platform::GlyphMode::utf8,
          platform::CursorShapes::decscusr}},
        {"16 colours, UTF-8",
         {platform::ColourMode::ansi16, platform::GlyphMode::utf8,
          platform::CursorShapes::decscusr}},
    };
    const std::vector<Key> home{named(KeyName::home)};
    const std::vector<Key> to_middle = home + std::vector<Key>(30, named(KeyName::right));
    const std::vector<Key> answer = text_keys(sample(60));
    const std::vector<Key> long_answer = text_keys(sample(255));

    for (const Profile& p : profiles) {
        std::printf("Bytes sent per present, %s\n", p.name);
        std::printf("%-58s %8s %6s %8s %6s %6s\n", "", "presents", "total", "each", "least",
                    "most");
        // By hand: one key, one present. The first key of an answer is left
        // out, as the first present after the prompt.
        print_row("typed at the end of an answer (characters 2 to 60)",
                  Session(p.profile).edit(answer, false, 59));
        print_row("typed at the end across column 80 (characters 58 to 63)",
                  Session(p.profile).edit(text_keys(sample(63)), false, 6));
        print_row("inserted in the middle of a 60-character answer",
                  Session(p.profile).edit(answer + to_middle +
                                              std::vector<Key>{named(KeyName::insert), typed('X')},
                                          false, 1));
        print_row(
            "overwritten in the middle of a 60-character answer",
            Session(p.profile).edit(answer + to_middle + std::vector<Key>{typed('X')}, false, 1));
        print_row(
            "Backspace in the middle of a 60-character answer",
            Session(p.profile).edit(answer + to_middle + std::vector<Key>{typed(8)}, false, 1));
        print_row(
            "Left in a 60-character answer",
            Session(p.profile).edit(answer + std::vector<Key>{named(KeyName::left)}, false, 1));
        print_row("Home on a 255-character answer",
                  Session(p.profile).edit(long_answer + home, false, 1));
        print_row("Esc on a 255-character answer",
                  Session(p.profile).edit(long_answer + std::vector<Key>{typed(27)}, false, 1));
        print_row("255 characters pasted (blocks of 16)",
                  Session(p.profile).edit(long_answer, true));
        print_row("256 characters pasted: the last block refused, one beep",
                  Session(p.profile).edit(long_answer + text_keys("x"), true));
        std::printf("\n");
    }

    // Time the editor and the painter take for one key typed by hand.
    constexpr int rounds = 200;
    const std::vector<Key> hundred = text_keys(sample(100));
    using clock = std::chrono::steady_clock;
    const auto start_time = clock::now();
    for (int i = 0; i < rounds; ++i) {
        Session(profiles[0].profile).edit(hundred, false);
    }
    const double per_key =
        std::chrono::duration<double, std::micro>(clock::now() - start_time).count() /
        (rounds * 100.0);
    std::printf("Time per key typed by hand, editor and painter: %.2f us\n", per_key);
    return 0;
}
