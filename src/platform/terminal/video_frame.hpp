// The 80x25 picture as the screen model hands it to the display: 25 lines of
// 80 cells, each a code page 437 character and an attribute byte, and the
// cursor.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace mirl::platform {

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
struct ScreenCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 7;
    bool operator==(const ScreenCell&) const = default;
};

inline constexpr int frame_columns = 80;
inline constexpr int frame_lines = 25;

using FrameLine = std::array<ScreenCell, frame_columns>;

static_assert(std::has_unique_object_representations_v<ScreenCell>,
              "lines of cells are compared as bytes");

// The first `columns` cells of `a` and `b` are the same. Eight bytes at a
// time: lines are compared on every present, many times over, and a call of
// memcmp, which the sanitized builds intercept, costs more than the
// comparison itself.
inline bool same_cells(const ScreenCell* a, const ScreenCell* b, int columns) {
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    const std::size_t size = static_cast<std::size_t>(columns) * sizeof(ScreenCell);
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, left + at, sizeof x);
        std::memcpy(&y, right + at, sizeof y);
        if (x != y) {
            return false;
        }
    }
    for (; at < size; ++at) {
        if (left[at] != right[at]) {
            return false;
        }
    }
    return true;
}

enum class CursorShape : std::uint8_t { underline, half_block };

// Lines top..bottom (1-based) moved up by `count` lines since the last present,
// new lines blank. A display may send this as a terminal scroll before it
// sends the remaining differences; count 0 means no such hint.
struct ScrollHint {
    int top = 1;
    int bottom = frame_lines - 1;
    int count = 0;
};

struct VideoFrame {
    std::array<FrameLine, frame_lines> cells{};
    int cursor_row = 1;    // 1..25
    int cursor_column = 1; // 1..80; a pending wrap is shown on column 80
    bool cursor_visible = false;
    CursorShape cursor_shape = CursorShape::underline;
    ScrollHint scroll;
    // How often the screen was cleared since the reset: a new value means
    // what was shown before is gone.
    std::uint32_t clears = 0;
    // Line 25 holds the function-key line (which a terminal of 24 lines
    // need not show).
    bool key_line_on = false;
};

} // namespace mirl::platform
