// The ways of bringing a terminal to a frame that a present weighs, and
// what they start from. The painter (terminal_painter.cpp) paints each of
// them, in this order, until it cannot win, and sends the first of the
// shortest:
//   - the differences drawn over what the terminal shows;
//   - a terminal scroll first (the frame's ScrollHint), then the differences;
//   - the differences after everything from the first changed line down is
//     erased (ED), or from the line after it, which may keep more of what
//     it shows;
//   - that erase sent first from the line where the cursor stands, the
//     lines above drawn after it: the moves around it may need no hiding
//     of the cursor.
// Each erase is in the background most of the lines it reaches end in.
#pragma once

#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_state.hpp"
#include "platform/terminal/video_frame.hpp"

#include <algorithm>
#include <array>

namespace mirl::platform {

struct Plan {
    bool scroll = false;
    int erase_from = 0; // the line from which ED erases everything first; 0 for none
    int erase_background = 0;
    bool erase_first = false; // the erase before every line, not in reading order
};

// The first `columns` cells of `a` and `b` are the same.
bool same_cells(const ScreenCell* a, const ScreenCell* b, int columns);

// Every cell of the first `columns` looks as the frame asks, known to be
// exactly the frame's cells.
bool unchanged(const ShownLine& shown, const FrameLine& cells, int columns);

// The columns from the first to the last of the first `columns` that are not
// known to hold exactly the frame's cells (none when first > last): every
// cell outside them shows what the frame asks. The ways of drawing a line
// look at these alone, as a present changes few cells of most lines it
// changes.
struct ChangedColumns {
    int first = 1;
    int last = 0;
};
ChangedColumns changed_columns(const ShownLine& shown, const FrameLine& cells, int columns);

// What a present starts from, and what the terminal allows there.
struct Task {
    Task(const TerminalState& terminal, const VideoFrame& frame, const TerminalProfile& profile)
        : terminal(terminal), frame(frame), profile(profile),
          drawn_columns(terminal.drawn_columns()), drawn_lines(terminal.drawn_lines()) {
        for (int row = 1; row <= drawn_lines; ++row) {
            shown_unchanged[static_cast<std::size_t>(row - 1)] =
                unchanged(terminal.shown[row - 1], cells(row), drawn_columns);
        }
    }

    const TerminalState& terminal;
    const VideoFrame& frame;
    const TerminalProfile& profile;
    const int drawn_columns;
    const int drawn_lines;
    // Whether each line the terminal shows is the frame's already, asked
    // once for every way that draws over it.
    std::array<bool, frame_lines> shown_unchanged{};

    // Line `row` showing `shown` is the frame's already.
    bool unchanged_at(const ShownLine& shown, int row) const {
        return &shown == &terminal.shown[row - 1]
                   ? shown_unchanged[static_cast<std::size_t>(row - 1)]
                   : unchanged(shown, cells(row), columns());
    }

    int columns() const { return drawn_columns; }
    int lines() const { return drawn_lines; }
    const FrameLine& cells(int row) const { return frame.cells[row - 1]; }
    // Blanks may be erased rather than sent: they take the current
    // background, or without colours the default colours are the right ones.
    bool can_erase() const {
        return profile.background_colour_erase || profile.colours == ColourMode::none;
    }
    // Erasing to the end of a line, or of the display, stays inside the picture.
    bool can_erase_line() const { return can_erase() && terminal.columns <= frame_columns; }
    bool can_erase_display() const { return can_erase_line() && terminal.lines <= frame_lines; }
    bool can_scroll() const {
        const ScrollHint& hint = frame.scroll;
        return hint.count > 0 && hint.top >= 1 && hint.top < hint.bottom &&
               hint.bottom <= frame_lines && hint.bottom <= lines() &&
               hint.count <= hint.bottom - hint.top;
    }
    Position cursor() const {
        return {std::clamp(frame.cursor_row, 1, lines()),
                std::clamp(frame.cursor_column, 1, columns())};
    }
};

struct Plans {
    static constexpr std::size_t most = 5;
    std::array<Plan, most> list{};
    int count = 0;
    void add(const Plan& plan) { list[static_cast<std::size_t>(count++)] = plan; }
};

Plans plans_for(const Task& task);

// A known line of blanks of `attribute`.
ShownLine blank_line(std::uint8_t attribute);

// The blanks an erase in `background` leaves: light grey on it.
std::uint8_t erased_attribute(int background);

// What the new lines of the frame's scroll show: its blank in the current
// background, where the terminal erases in it and no line reaches beyond
// the picture; else not known, to be drawn afresh.
ShownLine scroll_fill(const Task& task);

// What line `row` shows once the scroll of `hint` has moved the lines, the
// new ones showing `fill`.
const ShownLine& scrolled_line(const TerminalState& terminal, const ScrollHint& hint, int row,
                               const ShownLine& fill);

} // namespace mirl::platform
