// The escape sequences sent to the terminal, and what each does:
//
//   CSI row ; column H        CUP: cursor to a cell; a parameter of 1 is left
//                             out ("CSI H" the top left, "CSI row H" column 1,
//                             "CSI ; column H" line 1)
//   CR, LF                    cursor to column 1; down a line (only from
//                             column 1, so that the result is the same with or
//                             without the tty's newline translation)
//   CSI n C, CSI n D          CUF, CUB: cursor n cells right, left (n of 1 left out)
//   CSI 2 J                   ED: erase the whole display (after SGR 0, so in
//                             the terminal's default colours)
//   CSI J                     ED: erase from the cursor to the end of the display
//   CSI K                     EL: erase from the cursor to the end of the line
//   CSI n X                   ECH: erase n cells from the cursor (n of 1 left out)
//   CSI top ; bottom r        DECSTBM: the scrolling region; homes the cursor
//   CSI r                     DECSTBM: the whole terminal scrolls again
//   LF                        at the bottom margin: scrolls the region up a line
//   CSI 0 m                   SGR: attributes and colours to the defaults
//   CSI 1 m                   SGR: bold, for bright foregrounds where the
//                             terminal's palette is the PC's
//   CSI 30..37 m, 40..47 m    SGR: foreground, background of the ANSI colours
//   CSI 90..97 m              SGR: bright foreground
//   CSI 38;5;n m, 48;5;n m    SGR: foreground, background from the 256-colour palette
//   CSI 38;2;r;g;b m          SGR: foreground in exact RGB
//   CSI 48;2;r;g;b m          SGR: background in exact RGB
//   CSI ? 25 l, CSI ? 25 h    DECTCEM: hide, show the cursor
//   CSI 4 SP q, CSI 2 SP q    DECSCUSR: steady underline, steady block cursor
//   CSI 0 SP q                DECSCUSR: the terminal's default cursor
//   CSI ? 2 c, CSI ? 4 c      Linux console cursor size: underline, lower half
//   CSI ? 0 c                 Linux console: default cursor size
//                             (neither kind where the terminal is not known
//                             to take it: the cursor keeps its shape)
//
// The erase operations (ED below, EL, ECH) and the blank lines a scroll
// brings take the current background only on terminals with background
// colour erase; elsewhere blanks are sent as spaces, except without colours,
// where the default colours are the right ones. None of them is used where it
// would reach beyond the 80x25 picture. A blank shows only its background, so
// blanks are compared, written and erased by background alone.
//
// Glyphs are sent as UTF-8, as code page 437 bytes or as ASCII, never as a
// control code. The terminal's autowrap is never used: after a glyph in the
// last column the cursor position counts as unknown and the next output
// starts with a CUP. The blink bit of the attribute is not shown.
#include "platform/terminal/terminal_renderer.hpp"

#include "platform/terminal/erase_plan.hpp"
#include "platform/terminal/release_sequence.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace mirl::platform {

namespace {

std::string cup(int row, int column) {
    std::string out = "\x1b[";
    if (row != 1) {
        out += std::to_string(row);
    }
    if (column != 1) {
        out += ';' + std::to_string(column);
    }
    return out + 'H';
}

// CSI n final, with a count of 1 left out.
std::string counted(int count, char final) {
    return "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + final;
}

// By CursorShapes, then by shape: the terminal's default, underline, block.
constexpr std::array<std::array<std::string_view, 3>, 3> shape_sequences{{
    {"\x1b[0 q", "\x1b[4 q", "\x1b[2 q"},
    {"\x1b[?0c", "\x1b[?2c", "\x1b[?4c"},
    {"", "", ""},
}};

std::string_view shape_sequence(CursorShapes shapes, std::optional<CursorShape> shape) {
    const std::size_t which = !shape ? 0 : *shape == CursorShape::underline ? 1 : 2;
    return shape_sequences[static_cast<std::size_t>(shapes)][which];
}

void keep_shorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) {
        best = std::move(candidate);
    }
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
    out += release_sequence(profile_.cursor_shapes);
    margins_ = {1, lines_};
    pen_ = default_pen;
    cursor_visible_ = true;
    cursor_shape_.reset();
    released_ = true;
}

void TerminalRenderer::clear(std::string& out) {
    out += "\x1b[0m\x1b[r";
    // Where the whole picture can be erased in its own colours the drawing
    // does that; elsewhere the terminal is erased in its default colours,
    // which no cell's pen is, and every cell is drawn again.
    if (!can_erase_display()) {
        out += "\x1b[2J";
    }
    for (auto& line : shown_) {
        line.fill(std::nullopt);
    }
    synced_ = false;
    pen_ = default_pen;
    margins_ = {1, lines_};
    cursor_.reset();
    cursor_visible_.reset();
    cursor_shape_.reset();
}

void TerminalRenderer::draw(const VideoFrame& frame, std::string& out) {
    released_ = false;
    drawn_ = true;
    std::optional<TerminalRenderer> best;
    std::string best_bytes;
    for (const Plan& plan : plans(frame)) {
        TerminalRenderer trial = *this;
        std::string bytes;
        trial.carry_out(plan, frame, bytes);
        if (!best || bytes.size() < best_bytes.size()) {
            best = std::move(trial);
            best_bytes = std::move(bytes);
        }
    }
    *this = std::move(*best);
    out += best_bytes;
    last_ = frame;
    last_.scroll = {};
    synced_ = true;
}

std::vector<TerminalRenderer::Plan> TerminalRenderer::plans(const VideoFrame& frame) const {
    std::vector<Plan> plans{Plan{}};
    // The picture the terminal already shows: at most the cursor changes.
    if (synced_ && frame.cells == last_.cells && frame.scroll.count == 0) {
        return plans;
    }
    if (can_scroll(frame.scroll)) {
        plans.push_back({.scroll = true});
    }
    if (can_erase_display()) {
        for (const bool scroll : {false, true}) {
            if (scroll && !can_scroll(frame.scroll)) {
                break;
            }
            if (const auto erase =
                    cheapest_erase(scroll ? scrolled(frame.scroll) : shown_, frame,
                                   profile_.colours, drawn_columns(), drawn_lines(), can_erase())) {
                plans.push_back({scroll, erase->row, erase->background, false});
            }
        }
    }
    // A blank run erased where the cursor is to end may spare hiding the
    // cursor for the moves around spaces.
    if (can_erase() && frame.cursor_visible && cursor_visible_ == true) {
        plans.push_back({.erase_every_blank_run = true});
    }
    return plans;
}

void TerminalRenderer::carry_out(const Plan& plan, const VideoFrame& frame, std::string& out) {
    const bool was_visible = cursor_visible_ == true;
    changed_ = false;
    strayed_ = false;
    after_change_.reset();
    std::string body;
    if (plan.scroll) {
        scroll(frame, body);
    }
    for (int row = 1; row <= drawn_lines(); ++row) {
        if (row == plan.erase_from) {
            erase_below(row, plan.erase_background, frame, body);
        }
        draw_line(frame, row, plan.erase_every_blank_run, body);
    }
    const Position target = cursor_of(frame);
    // Going on to where the last change left the cursor (the next line after
    // the last column) is no stray.
    const bool strayed = strayed_ || (changed_ && cursor_ != target && after_change_ != target);
    move_to(target, frame, body);
    // The cursor is hidden while a redraw moves it; a plain append at the
    // cursor leaves it showing.
    const bool hide = !frame.cursor_visible || (was_visible && strayed);
    if (hide && cursor_visible_ != false) {
        out += "\x1b[?25l";
        cursor_visible_ = false;
    }
    out += body;
    if (frame.cursor_visible) {
        if (cursor_shape_ != frame.cursor_shape) {
            set_shape(frame.cursor_shape, out);
        }
        if (cursor_visible_ != true) {
            out += "\x1b[?25h";
            cursor_visible_ = true;
        }
    }
}

bool TerminalRenderer::can_scroll(const ScrollHint& hint) const {
    return hint.count > 0 && hint.top >= 1 && hint.top < hint.bottom &&
           hint.bottom <= frame_lines && hint.bottom <= drawn_lines() &&
           hint.count <= hint.bottom - hint.top;
}

ShownCells TerminalRenderer::scrolled(const ScrollHint& hint) const {
    ShownCells moved = shown_;
    for (int row = hint.top; row <= hint.bottom; ++row) {
        const int from = row + hint.count;
        if (from <= hint.bottom) {
            moved[row - 1] = shown_[from - 1];
        } else {
            moved[row - 1].fill(std::nullopt);
        }
    }
    return moved;
}

void TerminalRenderer::scroll(const VideoFrame& frame, std::string& out) {
    const ScrollHint& hint = frame.scroll;
    if (margins_ != std::pair{hint.top, hint.bottom}) {
        out += "\x1b[" + std::to_string(hint.top) + ';' + std::to_string(hint.bottom) + 'r';
        margins_ = {hint.top, hint.bottom};
        cursor_.reset();
    }
    // The new lines take the current background where the terminal erases in
    // it, else the default one. Beyond the picture they must stay in the
    // default colours; inside it, lines of an unknown colour are drawn afresh.
    const bool known_fill = can_erase() && columns_ <= frame_columns;
    if (columns_ > frame_columns) {
        set_pen(default_pen, out);
    } else if (known_fill) {
        const ScreenCell& fill = frame.cells[hint.bottom - 1][drawn_columns() - 1];
        set_pen(pen_fits(pen_, fill) ? pen_ : blank_pen(fill), out);
    }
    move_to({hint.bottom, 1}, frame, out);
    out.append(static_cast<std::size_t>(hint.count), '\n');
    shown_ = scrolled(hint);
    if (known_fill) {
        const ScreenCell blank = frame.cells[hint.bottom - 1][drawn_columns() - 1];
        for (int row = hint.bottom - hint.count + 1; row <= hint.bottom; ++row) {
            shown_[row - 1].fill(ScreenCell{' ', blank.attribute});
        }
    }
    cursor_ = Position{hint.bottom, 1};
    note_change({hint.bottom, 1});
}

void TerminalRenderer::erase_below(int row, int background, const VideoFrame& frame,
                                   std::string& out) {
    move_to({row, 1}, frame, out);
    // Light grey where the line's first cell has another background.
    const ScreenCell blank{' ', static_cast<std::uint8_t>(background << 4 | 7)};
    if (!pen_fits(pen_, blank)) {
        const int first = blank_pen(frame.cells[row - 1][0]);
        set_pen(pen_fits(first, blank) ? first : blank_pen(blank), out);
    }
    out += "\x1b[J";
    for (int r = row; r <= drawn_lines(); ++r) {
        shown_[r - 1].fill(blank);
    }
    note_change({row, 1});
}

void TerminalRenderer::draw_line(const VideoFrame& frame, int row, bool erase_every_blank_run,
                                 std::string& out) {
    int column = 1;
    while (column <= drawn_columns()) {
        const ScreenCell& cell = frame.cells[row - 1][column - 1];
        if (looks_same(shown_[row - 1][column - 1], cell)) {
            ++column;
        } else if (is_blank(cell) && can_erase()) {
            column = draw_blank_run(frame, {row, column}, erase_every_blank_run, out);
        } else {
            put(frame, {row, column}, out);
            ++column;
        }
    }
}

int TerminalRenderer::draw_blank_run(const VideoFrame& frame, Position at,
                                     bool erase_every_blank_run, std::string& out) {
    const auto& cells = frame.cells[at.row - 1];
    ShownLine& shown = shown_[at.row - 1];
    const int background = background_of(pen_for(profile_.colours, cells[at.column - 1].attribute));
    const auto continues = [&](int column) {
        return column <= drawn_columns() && is_blank(cells[column - 1]) &&
               background_of(pen_for(profile_.colours, cells[column - 1].attribute)) == background;
    };
    int end = at.column;
    int last_changed = at.column;
    while (continues(end + 1)) {
        ++end;
        if (!looks_same(shown[end - 1], cells[end - 1])) {
            last_changed = end;
        }
    }
    const int count = last_changed - at.column + 1;
    const bool to_line_end = end == drawn_columns() && can_erase_line();
    const std::string erase = to_line_end ? "\x1b[K" : counted(count, 'X');
    if (!erase_every_blank_run && static_cast<std::size_t>(count) <= erase.size()) {
        for (int column = at.column; column <= last_changed; ++column) {
            put(frame, {at.row, column}, out);
        }
        return last_changed + 1;
    }
    move_to(at, frame, out);
    if (!pen_fits(pen_, cells[at.column - 1])) {
        set_pen(blank_pen(cells[at.column - 1]), out);
    }
    out += erase;
    const int erased_to = to_line_end ? drawn_columns() : last_changed;
    for (int column = at.column; column <= erased_to; ++column) {
        shown[column - 1] = cells[column - 1];
    }
    note_change(at);
    return erased_to + 1;
}

void TerminalRenderer::put(const VideoFrame& frame, Position at, std::string& out) {
    const ScreenCell& cell = frame.cells[at.row - 1][at.column - 1];
    move_to(at, frame, out);
    if (!pen_fits(pen_, cell)) {
        set_pen(is_blank(cell) ? blank_pen(cell) : pen_for(profile_.colours, cell.attribute), out);
    }
    append_glyph(out, profile_.glyphs, cell.character);
    shown_[at.row - 1][at.column - 1] = cell;
    if (at.column >= drawn_columns()) {
        // At the last column a terminal either waits to wrap or has wrapped.
        cursor_.reset();
        note_change({at.row + 1, 1});
    } else {
        cursor_ = Position{at.row, at.column + 1};
        note_change(*cursor_);
    }
}

void TerminalRenderer::move_to(Position target, const VideoFrame& frame, std::string& out) {
    if (cursor_ == target) {
        return;
    }
    out += shortest_move(target, frame);
    cursor_ = target;
    strayed_ = strayed_ || changed_;
}

std::string TerminalRenderer::shortest_move(Position target, const VideoFrame& frame) const {
    std::string best = cup(target.row, target.column);
    if (!cursor_) {
        return best;
    }
    const Position from = *cursor_;
    if (from.row == target.row) {
        keep_shorter(best, along_line(from.row, from.column, target.column, frame));
    } else if (from.row < target.row && line_feeds_are_safe(from.row, target.row)) {
        const std::string down = std::string(from.column == 1 ? "" : "\r") +
                                 std::string(static_cast<std::size_t>(target.row - from.row), '\n');
        keep_shorter(best, down + along_line(target.row, 1, target.column, frame));
    }
    return best;
}

std::string TerminalRenderer::along_line(int row, int from, int to, const VideoFrame& frame) const {
    if (to == from) {
        return "";
    }
    if (to < from) {
        std::string best = counted(from - to, 'D');
        if (from != 1) {
            // Built in place: g++ 12 warns falsely about "\r" + a string.
            std::string back = along_line(row, 1, to, frame);
            back.insert(back.begin(), '\r');
            keep_shorter(best, back);
        }
        return best;
    }
    std::string best = counted(to - from, 'C');
    // Cells that already show what the frame has, in the pen the terminal
    // has: sending their glyphs again is often shorter.
    std::string glyphs;
    for (int column = from; column < to; ++column) {
        const ScreenCell& cell = frame.cells[row - 1][column - 1];
        if (!looks_same(shown_[row - 1][column - 1], cell) || !pen_fits(pen_, cell)) {
            return best;
        }
        append_glyph(glyphs, profile_.glyphs, cell.character);
        if (glyphs.size() >= best.size()) {
            return best;
        }
    }
    return glyphs;
}

bool TerminalRenderer::line_feeds_are_safe(int from_row, int to_row) const {
    // A line feed at the bottom margin scrolls instead of moving.
    if (!margins_) {
        return false;
    }
    for (int row = from_row; row < to_row; ++row) {
        if (row == margins_->second || row >= lines_) {
            return false;
        }
    }
    return true;
}

void TerminalRenderer::note_change(Position after) {
    changed_ = true;
    after_change_ = after;
}

void TerminalRenderer::set_pen(int pen, std::string& out) {
    append_pen_change(out, profile_.colours, pen_, pen);
    pen_ = pen;
}

int TerminalRenderer::blank_pen(const ScreenCell& cell) const {
    return pen_for(profile_.colours, cell.attribute);
}

void TerminalRenderer::set_shape(std::optional<CursorShape> shape, std::string& out) {
    out += shape_sequence(profile_.cursor_shapes, shape);
    cursor_shape_ = shape;
}

bool TerminalRenderer::looks_same(const std::optional<ScreenCell>& shown,
                                  const ScreenCell& cell) const {
    return platform::looks_same(profile_.colours, shown, cell);
}

bool TerminalRenderer::pen_fits(int pen, const ScreenCell& cell) const {
    return platform::pen_fits(profile_.colours, pen, cell);
}

bool TerminalRenderer::can_erase() const {
    return profile_.background_colour_erase || profile_.colours == ColourMode::none;
}

bool TerminalRenderer::can_erase_line() const {
    return can_erase() && columns_ <= frame_columns;
}

bool TerminalRenderer::can_erase_display() const {
    return can_erase_line() && lines_ <= frame_lines;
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
