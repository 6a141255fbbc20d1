#include "platform/terminal/visible_frame.hpp"

#include "platform/terminal/cp437.hpp"

#include <algorithm>

namespace mirl::platform {

namespace {

constexpr int window_bottom = frame_lines - 1;

// How the picture's scrolling `hint` moved the terminal's lines when they
// show the picture from line 2 on, and from `previous_first_line` before.
ScrollHint shifted_scroll(const ScrollHint& hint, int previous_first_line) {
    if (previous_first_line == 2) {
        if (hint.count <= 0 || hint.top != 1) {
            return {};
        }
        const ScrollHint shifted{1, hint.bottom - 1, hint.count};
        return shifted.count < shifted.bottom ? shifted : ScrollHint{};
    }
    // The terminal's line r showed the picture's line r and now shows line
    // r + 1: one line more than the picture scrolled, over all 24 lines.
    if (hint.count > 0 && hint.top != 1) {
        return {};
    }
    const ScrollHint shifted{1, window_bottom, std::max(hint.count, 0) + 1};
    return shifted.count < shifted.bottom ? shifted : ScrollHint{};
}

} // namespace

bool bottom_line_needed(const VideoFrame& frame) {
    if (frame.cursor_row == frame_lines) {
        return true;
    }
    if (frame.key_line_on) {
        return false;
    }
    const auto& line = frame.cells[frame_lines - 1];
    return std::any_of(line.begin(), line.end(),
                       [](const ScreenCell& cell) { return cp437_glyph(cell.character) != U' '; });
}

int first_shown_line(const VideoFrame& frame, int terminal_lines) {
    const bool short_terminal = terminal_lines > 0 && terminal_lines < frame_lines;
    return short_terminal && bottom_line_needed(frame) ? 2 : 1;
}

VideoFrame visible_frame(const VideoFrame& frame, int first_line, int previous_first_line) {
    if (first_line != 2) {
        VideoFrame shown = frame;
        if (previous_first_line == 2) {
            // Back from lines 2 to 25: after a clear, which draws anew anyway.
            shown.scroll = {};
        }
        return shown;
    }
    VideoFrame shown = frame;
    std::copy(frame.cells.begin() + 1, frame.cells.end(), shown.cells.begin());
    shown.cells[frame_lines - 1].fill(ScreenCell{});
    shown.cursor_row = std::max(1, frame.cursor_row - 1);
    shown.scroll = shifted_scroll(frame.scroll, previous_first_line);
    return shown;
}

} // namespace mirl::platform
