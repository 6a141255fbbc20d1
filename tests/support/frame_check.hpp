// Whether an in-memory terminal shows a frame: every cell's glyph, its
// colours (a blank shows only its background), the cursor, and nothing but
// default blanks beyond the 80x25 picture. The one check behind the screen
// tests and the checked terminal.
#pragma once

#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_state.hpp"
#include "platform/terminal/video_frame.hpp"
#include "virtual_terminal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace mirl::test {

struct FrameCheck {
    bool colours = true;      // false: no colour may be sent at all
    bool cursor = true;       // position and visibility
    bool cursor_shape = true; // DECSCUSR, which the Linux console does not take
    platform::GlyphMode glyphs = platform::GlyphMode::utf8;
};

// What the terminal shows for byte `c` of a cell in glyph mode `mode`: its
// glyph; with the PC font '?' for a control code but 0, which is blank; in
// ASCII the glyph if it is printable ASCII, a space for a blank and for the
// no-break space, and '?' for the rest. Never a control code.
inline char32_t shown_glyph(platform::GlyphMode mode, std::uint8_t c) {
    const char32_t glyph = platform::cp437_glyph(c);
    if (mode == platform::GlyphMode::cp437 && (c < 0x20 || c == 0x7F)) {
        return c == 0 ? U' ' : U'?';
    }
    if (mode != platform::GlyphMode::ascii) {
        return glyph;
    }
    if (glyph == U' ' || glyph == U'\u00A0') {
        return U' ';
    }
    return glyph > 0x20 && glyph < 0x7F ? glyph : U'?';
}

// shown_glyph of every byte in every mode, worked out once: the checked
// terminal looks up a glyph for every cell the terminal changes.
inline char32_t table_glyph(platform::GlyphMode mode, std::uint8_t c) {
    using Table = std::array<std::array<char32_t, 256>, 3>;
    static const Table table = [] {
        Table t{};
        for (std::size_t m = 0; m < t.size(); ++m) {
            for (std::size_t byte = 0; byte < 256; ++byte) {
                t[m][byte] = shown_glyph(static_cast<platform::GlyphMode>(m),
                                         static_cast<std::uint8_t>(byte));
            }
        }
        return t;
    }();
    return table[static_cast<std::size_t>(mode)][c];
}

// What is wrong with the cell at `row`, `column`, if anything.
inline std::optional<std::string> cell_fault(const e2e::VirtualTerminal& terminal,
                                             const platform::VideoFrame& frame, int row, int column,
                                             const FrameCheck& check) {
    const bool inside = row <= platform::frame_lines && column <= platform::frame_columns;
    const platform::ScreenCell want =
        inside ? frame.cells[row - 1][column - 1] : platform::ScreenCell{};
    const e2e::CellLook got = terminal.look(row, column);
    const char32_t glyph = table_glyph(check.glyphs, want.character);
    const bool coloured = inside && check.colours;
    const int fg = coloured ? want.attribute & 15 : e2e::default_colour;
    const int bg = coloured ? (want.attribute >> 4) & 7 : e2e::default_colour;
    if (got.character == glyph && (platform::is_blank(want) || got.fg == fg) && got.bg == bg) {
        return std::nullopt;
    }
    std::ostringstream fault;
    fault << "cell " << row << ',' << column << " shows U+" << std::hex
          << static_cast<int>(got.character) << std::dec << " " << got.fg << " on " << got.bg
          << ", the frame has U+" << std::hex << static_cast<int>(glyph) << std::dec << " " << fg
          << " on " << bg;
    return fault.str();
}

// What is wrong with the cursor, if anything. A cursor below the
// terminal's last line cannot be seen there.
inline std::optional<std::string> cursor_fault(const e2e::VirtualTerminal& terminal,
                                               const platform::VideoFrame& frame,
                                               const FrameCheck& check) {
    const e2e::CursorState cursor = terminal.cursor();
    if (!check.cursor || frame.cursor_row > terminal.lines()) {
        return std::nullopt;
    }
    if (cursor.row != frame.cursor_row || cursor.column != frame.cursor_column ||
        cursor.visible != frame.cursor_visible) {
        std::ostringstream fault;
        fault << "cursor at " << cursor.row << ',' << cursor.column
              << (cursor.visible ? " shown" : " hidden") << ", the frame has " << frame.cursor_row
              << ',' << frame.cursor_column << (frame.cursor_visible ? " shown" : " hidden");
        return fault.str();
    }
    if (check.cursor_shape && frame.cursor_visible) {
        const int shape = frame.cursor_shape == platform::CursorShape::underline
                              ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                              : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (cursor.shape != shape) {
            return "cursor shape " + std::to_string(cursor.shape);
        }
    }
    return std::nullopt;
}

inline ::testing::AssertionResult shows_frame(const e2e::VirtualTerminal& terminal,
                                              const platform::VideoFrame& frame,
                                              FrameCheck check = {}) {
    for (int row = 1; row <= terminal.lines(); ++row) {
        for (int column = 1; column <= terminal.columns(); ++column) {
            if (const auto fault = cell_fault(terminal, frame, row, column, check)) {
                return ::testing::AssertionFailure() << *fault << "\n" << terminal.screen_text();
            }
        }
    }
    if (const auto fault = cursor_fault(terminal, frame, check)) {
        return ::testing::AssertionFailure() << *fault;
    }
    return ::testing::AssertionSuccess();
}

} // namespace mirl::test
