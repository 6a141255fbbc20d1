// The escape sequences sent to the terminal, and what each does:
//
//   CSI row ; column H        CUP: cursor to a cell ("CSI H" is the top left,
//                             "CSI row H" column 1 of that row)
//   CSI 2 J                   ED: erase the whole display (after SGR 0, so in
//                             the terminal's default colours)
//   CSI top ; bottom r        DECSTBM: the scrolling region; homes the cursor
//   CSI r                     DECSTBM: the whole terminal scrolls again
//   LF                        at the bottom margin: scrolls the region up a line
//   CSI 0 m                   SGR: attributes and colours to the defaults
//   CSI 1 m                   SGR: bold, for bright foregrounds where the
//                             terminal's palette is the PC's
//   CSI 30..37 m, 40..47 m    SGR: foreground, background of the ANSI colours
//   CSI 90..97 m              SGR: bright foreground
//   CSI 38;2;r;g;b m          SGR: foreground in exact RGB
//   CSI 48;2;r;g;b m          SGR: background in exact RGB
//   CSI ? 25 l, CSI ? 25 h    DECTCEM: hide, show the cursor
//   CSI 4 SP q, CSI 2 SP q    DECSCUSR: steady underline, steady block cursor
//   CSI 0 SP q                DECSCUSR: the terminal's default cursor
//   CSI ? 2 c, CSI ? 4 c      Linux console cursor size: underline, lower half
//   CSI ? 0 c                 Linux console: default cursor size
//
// Glyphs are sent as UTF-8, as code page 437 bytes or as ASCII, never as a
// control code. The terminal's autowrap is never used: after a glyph in the
// last column the cursor position counts as unknown and the next output
// starts with a CUP. The blink bit of the attribute is not shown.
#include "platform/terminal/terminal_renderer.hpp"

#include "platform/terminal/release_sequence.hpp"

#include <algorithm>

namespace mirl::platform {

namespace {

std::string cup(int row, int column) {
    if (row == 1 && column == 1) {
        return "\x1b[H";
    }
    if (column == 1) {
        return "\x1b[" + std::to_string(row) + 'H';
    }
    return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

const char* shape_sequence(bool linux_cursor, std::optional<CursorShape> shape) {
    if (!shape) {
        return linux_cursor ? "\x1b[?0c" : "\x1b[0 q";
    }
    if (*shape == CursorShape::underline) {
        return linux_cursor ? "\x1b[?2c" : "\x1b[4 q";
    }
    return linux_cursor ? "\x1b[?4c" : "\x1b[2 q";
}

} // namespace

TerminalRenderer::TerminalRenderer(TerminalProfile profile) : profile_(profile) {}

void TerminalRenderer::set_terminal_size(int columns, int lines) {
    columns_ = columns > 0 ? columns : frame_columns;
    lines_ = lines > 0 ? lines : frame_lines;
}

void TerminalRenderer::reset(std::string& out) {
    clear(out);
    draw(VideoFrame{}, out);
}

void TerminalRenderer::present(const VideoFrame& frame, std::string& out) {
    draw(frame, out);
}

void TerminalRenderer::repaint(std::string& out) {
    if (!drawn_) {
        return;
    }
    clear(out);
    const VideoFrame frame = last_;
    draw(frame, out);
}

void TerminalRenderer::release(std::string& out) {
    if (released_) {
        return;
    }
    // The cursor stays where the last frame put it.
    out += release_sequence(profile_.linux_cursor);
    margins_ = {1, lines_};
    pen_ = default_pen;
    cursor_visible_ = true;
    cursor_shape_.reset();
    released_ = true;
}

void TerminalRenderer::clear(std::string& out) {
    out += "\x1b[0m\x1b[r\x1b[2J";
    // After ED the cells hold blanks in the default colours, which no cell's
    // pen is: every cell of the picture is drawn again.
    for (auto& line : shown_) {
        line.fill(std::nullopt);
    }
    pen_ = default_pen;
    margins_ = {1, lines_};
    cursor_.reset();
    cursor_visible_.reset();
    cursor_shape_.reset();
}

void TerminalRenderer::draw(const VideoFrame& frame, std::string& out) {
    released_ = false;
    drawn_ = true;
    if (!frame.cursor_visible && cursor_visible_ != false) {
        out += "\x1b[?25l";
        cursor_visible_ = false;
    }
    scroll(frame, out);
    for (int row = 1; row <= drawn_lines(); ++row) {
        for (int column = 1; column <= drawn_columns(); ++column) {
            const Position at{row, column};
            if (!shows(shown_, at, frame.cells[row - 1][column - 1])) {
                put(frame, at, out);
            }
        }
    }
    move_to(cursor_of(frame), frame, out);
    if (frame.cursor_visible) {
        if (cursor_shape_ != frame.cursor_shape) {
            set_shape(frame.cursor_shape, out);
        }
        if (cursor_visible_ != true) {
            out += "\x1b[?25h";
            cursor_visible_ = true;
        }
    }
    last_ = frame;
    last_.scroll = {};
}

void TerminalRenderer::scroll(const VideoFrame& frame, std::string& out) {
    const ScrollHint& hint = frame.scroll;
    if (hint.count <= 0 || hint.top < 1 || hint.top >= hint.bottom || hint.bottom > frame_lines ||
        hint.bottom > drawn_lines() || hint.count > hint.bottom - hint.top) {
        return;
    }
    Shadow moved = shown_;
    for (int row = hint.top; row <= hint.bottom; ++row) {
        const int from = row + hint.count;
        if (from <= hint.bottom) {
            moved[row - 1] = shown_[from - 1];
        } else {
            moved[row - 1].fill(std::nullopt);
        }
    }
    // A scroll costs a dozen bytes of its own; it pays when it leaves less
    // to draw.
    constexpr int scroll_cost = 12;
    if (drawing_cost(moved, frame) + scroll_cost >= drawing_cost(shown_, frame)) {
        return;
    }
    if (margins_ != std::pair{hint.top, hint.bottom}) {
        out += "\x1b[" + std::to_string(hint.top) + ';' + std::to_string(hint.bottom) + 'r';
        margins_ = {hint.top, hint.bottom};
        cursor_.reset();
    }
    // The new lines take the current background on some terminals and the
    // default one on others. Inside the picture they are drawn afresh
    // (unknown in the shadow); beyond it they must stay in the default colours.
    if (columns_ > frame_columns) {
        set_pen(default_pen, out);
    }
    move_to({hint.bottom, 1}, frame, out);
    out.append(static_cast<std::size_t>(hint.count), '\n');
    cursor_ = Position{hint.bottom, 1};
    shown_ = moved;
}

void TerminalRenderer::put(const VideoFrame& frame, Position at, std::string& out) {
    const ScreenCell& cell = frame.cells[at.row - 1][at.column - 1];
    move_to(at, frame, out);
    set_pen(pen_for(profile_.colours, cell.attribute), out);
    append_glyph(out, profile_.glyphs, cell.character);
    shown_[at.row - 1][at.column - 1] = cell;
    if (at.column >= drawn_columns()) {
        // At the last column a terminal either waits to wrap or has wrapped.
        cursor_.reset();
    } else {
        cursor_ = Position{at.row, at.column + 1};
    }
}

void TerminalRenderer::move_to(Position target, const VideoFrame& frame, std::string& out) {
    if (cursor_ == target) {
        return;
    }
    const std::string jump = cup(target.row, target.column);
    // A few cells to the right on the same line: sending their glyphs again
    // is often shorter than the move.
    if (cursor_ && cursor_->row == target.row && cursor_->column < target.column) {
        std::string glyphs;
        bool cheaper = true;
        for (int column = cursor_->column; cheaper && column < target.column; ++column) {
            const ScreenCell& cell = frame.cells[target.row - 1][column - 1];
            cheaper = shows(shown_, {target.row, column}, cell) &&
                      pen_for(profile_.colours, cell.attribute) == pen_;
            append_glyph(glyphs, profile_.glyphs, cell.character);
            cheaper = cheaper && glyphs.size() <= jump.size();
        }
        if (cheaper) {
            out += glyphs;
            cursor_ = target;
            return;
        }
    }
    out += jump;
    cursor_ = target;
}

void TerminalRenderer::set_pen(int pen, std::string& out) {
    append_pen_change(out, profile_.colours, pen_, pen);
    pen_ = pen;
}

void TerminalRenderer::set_shape(std::optional<CursorShape> shape, std::string& out) {
    out += shape_sequence(profile_.linux_cursor, shape);
    cursor_shape_ = shape;
}

bool TerminalRenderer::shows(const Shadow& shadow, Position at, const ScreenCell& cell) const {
    const std::optional<ScreenCell>& shown = shadow[at.row - 1][at.column - 1];
    return shown && shown->character == cell.character &&
           pen_for(profile_.colours, shown->attribute) == pen_for(profile_.colours, cell.attribute);
}

int TerminalRenderer::drawing_cost(const Shadow& shadow, const VideoFrame& frame) const {
    // About one byte a cell and a move for each run of changed cells.
    constexpr int move_cost = 6;
    int cost = 0;
    for (int row = 1; row <= drawn_lines(); ++row) {
        bool in_run = false;
        for (int column = 1; column <= drawn_columns(); ++column) {
            const bool changed = !shows(shadow, {row, column}, frame.cells[row - 1][column - 1]);
            cost += changed ? (in_run ? 1 : move_cost + 1) : 0;
            in_run = changed;
        }
    }
    return cost;
}

int TerminalRenderer::drawn_columns() const {
    return std::min(columns_, frame_columns);
}

int TerminalRenderer::drawn_lines() const {
    return std::min(lines_, frame_lines);
}

TerminalRenderer::Position TerminalRenderer::cursor_of(const VideoFrame& frame) const {
    return {std::clamp(frame.cursor_row, 1, drawn_lines()),
            std::clamp(frame.cursor_column, 1, drawn_columns())};
}

} // namespace mirl::platform
