// What a terminal shows, as far as the program knows it: its size, what each
// cell of the 80x25 picture shows, and the settings that decide what the
// next bytes do there (where the cursor stands, the pen, the scrolling
// region) and how the cursor looks. A plain value: the painter
// (terminal_painter.hpp) reads it to find what must change and leaves in it
// what its bytes make the terminal show.
//
// A blank shows only its background, so two cells look the same when both
// are blanks of one background, or hold one character in one pen. A cell is
// kept as any cell that looks the same: blanks are compared, written and
// erased by their background alone.
#pragma once

#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/video_frame.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace mirl::platform {

struct Position {
    int row = 1;
    int column = 1;
    bool operator==(const Position&) const = default;
};

// The scrolling region, lines top to bottom.
struct Margins {
    int top = 1;
    int bottom = frame_lines;
    bool operator==(const Margins&) const = default;
};

struct ShownLine {
    std::array<ScreenCell, frame_columns> cells{};
    // The first `known` cells look like `cells`; what the others show is
    // not known.
    int known = 0;
};

// Each empty, or unknown_pen, where it is not known.
struct TerminalSettings {
    std::optional<Position> cursor;
    int pen = unknown_pen;
    std::optional<Margins> margins;
    std::optional<bool> cursor_visible;
    std::optional<CursorShape> cursor_shape;
};

struct TerminalState {
    // The terminal's size; nothing is drawn beyond it, nor beyond 80x25.
    int columns = frame_columns;
    int lines = frame_lines;
    std::array<ShownLine, frame_lines> shown{};
    TerminalSettings settings;

    int drawn_columns() const { return std::min(columns, frame_columns); }
    int drawn_lines() const { return std::min(lines, frame_lines); }
};

// A size of 0 (the terminal does not say) counts as the picture's.
inline void set_size(TerminalState& terminal, int columns, int lines) {
    terminal.columns = columns > 0 ? columns : frame_columns;
    terminal.lines = lines > 0 ? lines : frame_lines;
}

// The one rule for a blank: its glyph is the space (cp437_glyph), which
// bytes 32 and 0 have and every glyph mode writes as a space, so that it
// shows only its background and an erase leaves one just like it. The
// no-break space of 255 looks blank too, but it is a glyph of its own that
// an erase would not leave.
inline bool is_blank(ScreenCell cell) {
    return cell.character == ' ' || cell.character == 0;
}

// The attribute bytes have one background, so the cells have one in every
// colour mode.
inline bool same_background_bits(ScreenCell a, ScreenCell b) {
    return ((a.attribute ^ b.attribute) & 0x70) == 0;
}

// The background of a pen; the pen itself when it is default_pen or unknown_pen.
inline int background_of(int pen) {
    return pen < 0 ? pen : (pen >> 4) & 7;
}

// A cell that shows `shown` looks as `cell` asks in `mode`.
inline bool looks_same(ColourMode mode, ScreenCell shown, ScreenCell cell) {
    if (shown == cell) {
        return true;
    }
    const bool blanks = is_blank(shown) && is_blank(cell);
    if (!blanks && shown.character != cell.character) {
        return false;
    }
    // Blanks in one background, whatever their foregrounds.
    if (blanks && same_background_bits(shown, cell)) {
        return true;
    }
    const int have = pen_for(mode, shown.attribute);
    const int want = pen_for(mode, cell.attribute);
    return blanks ? background_of(have) == background_of(want) : have == want;
}

// Column `column` of `line` is known and looks as `cell` asks.
inline bool shows(ColourMode mode, const ShownLine& line, int column, ScreenCell cell) {
    return column <= line.known && looks_same(mode, line.cells[column - 1], cell);
}

// Writing `cell` with `pen` shows it right.
inline bool pen_fits(ColourMode mode, int pen, ScreenCell cell) {
    const int want = pen_for(mode, cell.attribute);
    return pen == want ||
           (is_blank(cell) && pen != unknown_pen && background_of(pen) == background_of(want));
}

} // namespace mirl::platform
