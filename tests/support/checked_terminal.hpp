// A display that paints every frame with the program's painter into an
// in-memory terminal of a chosen size and profile, and after each present
// (or, where it holds presents as the terminal display does, after each
// show) checks that the terminal shows the frame (frame_check.hpp) and that every
// control byte sent belongs to one of the painter's own sequences, code
// page 437 glyphs read in UTF-8 (as_utf8). The terminal repeats with REP
// only the glyphs the profile says (RepeatedAs): inside tmux, only those
// of one byte. Each fault goes to `on_fault`; by default the first is kept
// in `failure`.
#pragma once

#include "frame_check.hpp"
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/display.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "virtual_terminal.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirl::test {

// Where the bytes hold a control code outside the painter's sequences:
// ESC [ parameters, intermediates and a final byte, ESC 7 and ESC 8, or CR
// and LF, which move the cursor (where a cell's byte went out as one of
// those, the terminal no longer shows the frame).
inline std::optional<std::string> control_fault(std::string_view out) {
    const auto is_control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c == '\r' || c == '\n' || !is_control(c)) {
            continue;
        }
        if (c != 0x1B || i + 1 == out.size()) {
            return "a control code outside a sequence";
        }
        const char next = out[++i];
        if (next == '7' || next == '8') {
            continue;
        }
        if (next != '[') {
            return "an escape that is not a control sequence";
        }
        while (i + 1 < out.size() && out[i + 1] >= 0x20 && out[i + 1] <= 0x3F) {
            ++i;
        }
        if (i + 1 == out.size() || out[i + 1] < 0x40 || out[i + 1] > 0x7E) {
            return "a control sequence without its final byte";
        }
        ++i;
    }
    return std::nullopt;
}

// The painter's bytes in `mode` as libvterm reads them: code page 437
// glyphs, which it cannot read, in UTF-8, as a terminal with the PC font
// shows them; the rest as they are.
inline std::string as_utf8(platform::GlyphMode mode, std::string_view out) {
    if (mode != platform::GlyphMode::cp437) {
        return std::string(out);
    }
    // Only glyphs have bytes from 128 on: the sequences are ASCII.
    std::string utf8;
    for (const char c : out) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            platform::append_utf8(utf8, platform::cp437_glyph(byte));
        }
    }
    return utf8;
}

// Which REPs of the painter's bytes a terminal that repeats `repeat` acts
// on, as tmux has it: a REP repeats the glyph right before it, where that
// went out as one byte; after a glyph of several (UTF-8 in `mode`), or
// anything else, it does nothing. A terminal without REP ignores every one;
// libvterm repeats every glyph. Whether the bytes end in a glyph of one
// byte carries on to the next bytes, as it does in tmux.
class RepeatedAs {
  public:
    RepeatedAs(platform::RepeatedGlyphs repeat, platform::GlyphMode mode)
        : repeat_(repeat), mode_(mode) {}

    // `out` without the REPs the terminal ignores.
    std::string operator()(std::string_view out) {
        if (repeat_ == platform::RepeatedGlyphs::all) {
            return std::string(out);
        }
        std::string taken;
        taken.reserve(out.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            if (c != 0x1B) {
                taken += out[i];
                after_one_byte_ =
                    c >= 0x20 && c != 0x7F && (c < 0x80 || mode_ != platform::GlyphMode::utf8);
                continue;
            }
            const bool after_one_byte = std::exchange(after_one_byte_, false);
            if (i + 1 == out.size() || out[i + 1] != '[') {
                // ESC 7, ESC 8.
                taken.append(out.substr(i, 2));
                ++i;
                continue;
            }
            std::size_t end = i + 2;
            while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) {
                ++end;
            }
            const bool ignored = end < out.size() && out[end] == 'b' &&
                                 (repeat_ == platform::RepeatedGlyphs::none || !after_one_byte);
            if (!ignored) {
                taken.append(out.substr(i, end + 1 - i));
            }
            i = end;
        }
        return taken;
    }

  private:
    platform::RepeatedGlyphs repeat_;
    platform::GlyphMode mode_;
    bool after_one_byte_ = false;
};

class CheckedTerminal : public platform::Display {
  public:
    explicit CheckedTerminal(platform::TerminalProfile profile, int columns = 80, int lines = 25)
        : profile_(profile), check_{.colours = profile.colours != platform::ColourMode::none,
                                    .cursor_shape =
                                        profile.cursor_shapes == platform::CursorShapes::decscusr,
                                    .glyphs = profile.glyphs},
          terminal_(columns, lines), repeated_as_(profile.repeat, profile.glyphs) {
        platform::set_size(shown_, columns, lines);
        size_looks();
        terminal_.on_move([this](VTermRect dest, VTermRect src) { move_looks(dest, src); });
    }

    // Every fault found, as it is found.
    std::function<void(const std::string&)> on_fault = [this](const std::string& fault) {
        if (failure.empty()) {
            failure = "present " + std::to_string(presents) + ": " + fault;
        }
    };
    std::string failure;
    int presents = 0;
    // False: a present, and the release, look only at the cells where the
    // frame changed and at those the terminal changed (written, erased or
    // moved over since the last look), a scroll's lines where they came from
    // the cells the terminal moved: every other cell still shows what it
    // showed, which was right, so that nothing is missed. Fast enough for
    // the fuzzer.
    bool every_line = true;
    // True: a present is held until show_now, its scrolling merged with the
    // next one's (held_scroll), as on a terminal; at_wait finds the fault of
    // a frame still held while the program waits.
    bool holds = false;

    bool reset() override {
        held_.reset();
        send(platform::paint_afresh(shown_, platform::VideoFrame{}, profile_));
        return true;
    }
    void present(const platform::VideoFrame& frame) override {
        if (frame.cursor_row < 1 || frame.cursor_row > platform::frame_lines ||
            frame.cursor_column < 1 || frame.cursor_column > platform::frame_columns) {
            on_fault("the cursor left the screen");
        }
        if (!holds) {
            paint_and_check(frame);
            return;
        }
        platform::VideoFrame next = frame;
        if (held_) {
            next.scroll = platform::held_scroll(*held_, frame);
        }
        held_ = next;
    }
    void show_now() override {
        if (held_) {
            paint_and_check(*std::exchange(held_, std::nullopt));
        }
    }
    // The program waits: the terminal must show the frame presented last.
    void at_wait() {
        if (held_) {
            on_fault("a wait while the frame presented last is held back");
        }
    }
    void beep() override {}
    void repaint() override {
        if (held_) {
            last_ = *std::exchange(held_, std::nullopt);
            last_.scroll = {};
        }
        send(platform::paint_afresh(shown_, last_, profile_));
    }
    void write_plain(std::string_view) override {}
    void release() override {
        show_now();
        send(platform::release(shown_, profile_));
        check_cells(last_, every_line);
        if (!terminal_.cursor().visible) {
            on_fault("the cursor is hidden after release");
        }
    }

    e2e::VirtualTerminal& terminal() { return terminal_; }
    const platform::VideoFrame& last() const { return last_; }
    const FrameCheck& frame_check() const { return check_; }

  private:
    void paint_and_check(const platform::VideoFrame& frame) {
        send(platform::paint(shown_, frame, profile_));
        check_cells(frame, every_line);
        if (const auto fault = cursor_fault(terminal_, frame, check_)) {
            on_fault(*fault);
        }
        last_ = frame;
        last_.scroll = {};
        ++presents;
    }

    void send(const platform::Painting& painting) {
        shown_ = painting.after;
        send(std::string_view(painting.bytes));
    }
    void send(std::string_view out) {
        if (const auto fault = control_fault(out)) {
            on_fault(*fault);
        }
        const std::string taken = repeated_as_(out);
        if (profile_.glyphs == platform::GlyphMode::cp437) {
            terminal_.feed(as_utf8(profile_.glyphs, taken));
        } else {
            terminal_.feed(taken);
        }
    }

    void check_cells(const platform::VideoFrame& frame, bool all) {
        if (looked_size_ != std::pair{terminal_.columns(), terminal_.lines()}) {
            // Resized, so that every cell counts as changed.
            size_looks();
        }
        for (int row = 1; row <= terminal_.lines(); ++row) {
            const auto r = static_cast<std::size_t>(row - 1);
            if (!all && !terminal_.damaged(row) && moved_rows_[r] == 0 &&
                !row_changed(frame, row)) {
                continue;
            }
            const int columns = terminal_.columns();
            std::uint32_t* const looked_line = &looked_[r * static_cast<std::size_t>(columns)];
            const std::uint8_t* const damage = terminal_.damage_marks(row);
            const platform::FrameLine* const line =
                row <= platform::frame_lines ? &frame.cells[r] : nullptr;
            for (int column = 1; column <= columns; ++column) {
                const auto c = static_cast<std::size_t>(column - 1);
                std::uint32_t& looked = looked_line[c];
                const std::uint32_t want =
                    line != nullptr && column <= platform::frame_columns ? look_key((*line)[c]) : 0;
                if (!all && damage[c] == 0 && looked == want) {
                    continue;
                }
                const e2e::VirtualTerminal::RawCell raw = terminal_.raw(row, column);
                Seen& seen = seen_[(want * 2654435761U) >> 22];
                // Compared word by word: std::array's == calls memcmp, which
                // the sanitized builds intercept.
                if (seen.key != want + 1 || seen.raw[0] != raw[0] || seen.raw[1] != raw[1] ||
                    seen.raw[2] != raw[2] || seen.raw[3] != raw[3]) {
                    if (const auto fault = cell_fault(terminal_, frame, row, column, check_)) {
                        on_fault(*fault);
                        return;
                    }
                    seen = {want + 1, raw};
                }
                looked = want;
            }
        }
        terminal_.forget_damage();
        moved_rows_.assign(moved_rows_.size(), 0);
    }

    void size_looks() {
        looked_size_ = {terminal_.columns(), terminal_.lines()};
        looked_.assign(static_cast<std::size_t>(terminal_.columns() * terminal_.lines()), 0);
        moved_rows_.assign(static_cast<std::size_t>(terminal_.lines()), 0);
    }

    // A frame's cell as a cell of the terminal shows it; 0, which no cell
    // of the picture has, is the default blank beyond it.
    static std::uint32_t look_key(platform::ScreenCell cell) {
        return 1U << 16 | std::uint32_t{cell.attribute} << 8 | cell.character;
    }

    // Whether the line differs from the last frame's, in the picture.
    bool row_changed(const platform::VideoFrame& frame, int row) const {
        if (row > platform::frame_lines) {
            return false;
        }
        const auto r = static_cast<std::size_t>(row - 1);
        return !platform::same_cells(frame.cells[r].data(), last_.cells[r].data(),
                                     platform::frame_columns);
    }

    // A scroll moved cells: what each showed when last looked at moves with it.
    void move_looks(VTermRect dest, VTermRect src) {
        if (looked_size_ != std::pair{terminal_.columns(), terminal_.lines()}) {
            return; // during a resize, after which every cell counts as changed
        }
        e2e::move_cells(looked_, terminal_.columns(), dest, src);
        for (int row = dest.start_row; row < dest.end_row; ++row) {
            moved_rows_[static_cast<std::size_t>(row)] = 1;
        }
    }

    platform::TerminalProfile profile_;
    FrameCheck check_;
    platform::TerminalState shown_;
    e2e::VirtualTerminal terminal_;
    RepeatedAs repeated_as_;
    platform::VideoFrame last_;
    std::optional<platform::VideoFrame> held_;
    // What each cell of the terminal showed when last looked at, as
    // look_key has it, line by line; and the lines a scroll moved since.
    // Cells of libvterm found to show a frame's cell right, by that cell's
    // look_key, one more (0 for none): the same cell shows it right again,
    // whatever line it is on.
    struct Seen {
        std::uint32_t key = 0;
        e2e::VirtualTerminal::RawCell raw{};
    };
    std::array<Seen, 1024> seen_{};
    std::pair<int, int> looked_size_; // columns and lines
    std::vector<std::uint32_t> looked_;
    std::vector<std::uint8_t> moved_rows_;
};

} // namespace mirl::test
