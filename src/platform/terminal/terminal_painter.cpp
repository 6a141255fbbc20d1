#include "platform/terminal/terminal_painter.hpp"

#include "platform/terminal/terminal_plans.hpp"
#include "platform/terminal/terminal_sequences.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace mirl::platform {

namespace {

// The bytes of each character's glyph in each mode, worked out once.
class Glyphs {
  public:
    explicit Glyphs(GlyphMode mode) : glyphs_(table()[static_cast<std::size_t>(mode)]) {}

    std::string_view of(std::uint8_t character) const {
        const Glyph& glyph = glyphs_[character];
        return {glyph.bytes.data(), glyph.size};
    }

  private:
    struct Glyph {
        std::array<char, 4> bytes{};
        std::uint8_t size = 0;
    };
    using Table = std::array<std::array<Glyph, 256>, 3>;

    static const Table& table() {
        static const Table glyphs = [] {
            Table t{};
            for (std::size_t mode = 0; mode < t.size(); ++mode) {
                for (std::size_t c = 0; c < 256; ++c) {
                    std::string bytes;
                    append_glyph(bytes, static_cast<GlyphMode>(mode), static_cast<std::uint8_t>(c));
                    Glyph& glyph = t[mode][c];
                    glyph.size = static_cast<std::uint8_t>(
                        bytes.copy(glyph.bytes.data(), glyph.bytes.size()));
                }
            }
            return t;
        }();
        return glyphs;
    }

    const std::array<Glyph, 256>& glyphs_;
};

// The pen changes, worked out once a present: the plans go between the same
// few pens.
class PenChanges {
  public:
    explicit PenChanges(ColourMode mode) : mode_(mode) {}

    void append(std::string& out, int from, int to) {
        if (from == to) {
            return;
        }
        for (const Change& change : changes_) {
            if (change.from == from && change.to == to) {
                out += change.bytes;
                return;
            }
        }
        Change change{from, to, {}};
        append_pen_change(change.bytes, mode_, from, to);
        out += change.bytes;
        changes_.push_back(std::move(change));
    }

  private:
    struct Change {
        int from;
        int to;
        std::string bytes;
    };
    ColourMode mode_;
    std::vector<Change> changes_;
};

std::string_view shape_sequence(const TerminalProfile& profile, CursorShape shape) {
    const sequence::ShapeSequences& shapes = sequence::shapes_of(profile.cursor_shapes);
    return shape == CursorShape::underline ? shapes.underline : shapes.half_block;
}

// The cursor is hidden for a redraw that moves it only when the redraw takes
// long enough for the cursor to be seen wandering. On a caller's 2400 bit/s
// line a byte takes 4 ms: a redraw of 24 bytes or fewer is over within a
// tenth of a second, too short for the eye to follow the cursor about, while
// the 12 bytes that hide and show it would make it half as long again.
constexpr std::size_t longest_unhidden_redraw = 24;

struct Outcome {
    std::string bytes;
    TerminalSettings settings;
};

class Trial {
  public:
    Trial(const Task& task, const Glyphs& glyphs, PenChanges& pens, const Plan& plan)
        : task_(task), glyphs_(glyphs), pens_(pens), plan_(plan),
          settings_(task.terminal.settings) {
        if (plan.scroll) {
            fill_ = scroll_fill(task);
        }
        if (plan.erase_from != 0) {
            erased_ = blank_line(erased_attribute(plan.erase_background));
        }
    }

    // Nothing once the bytes reach `limit`.
    std::optional<Outcome> run(std::size_t limit) {
        const VideoFrame& frame = task_.frame;
        const bool was_visible = settings_.cursor_visible == true;
        std::string body;
        // Room for as much as can win, where that is known: fewer
        // allocations as the bytes grow.
        if (limit != std::string::npos) {
            body.reserve(limit);
        }
        if (plan_.scroll) {
            scroll(body);
        }
        if (plan_.erase_first) {
            erase_below(plan_.erase_from, body);
        }
        for (int row = 1; row <= task_.lines(); ++row) {
            if (row == plan_.erase_from && !plan_.erase_first) {
                erase_below(row, body);
            }
            draw_line(row, body);
            if (body.size() >= limit) {
                return std::nullopt;
            }
        }
        move_to(task_.cursor(), body);
        const bool hide = !frame.cursor_visible ||
                          (was_visible && strayed_ && body.size() > longest_unhidden_redraw);
        if (hide && settings_.cursor_visible != false) {
            body.insert(0, sequence::hide_cursor);
            settings_.cursor_visible = false;
        }
        if (frame.cursor_visible) {
            if (settings_.cursor_shape != frame.cursor_shape) {
                body += shape_sequence(task_.profile, frame.cursor_shape);
                settings_.cursor_shape = frame.cursor_shape;
            }
            if (settings_.cursor_visible != true) {
                body += sequence::show_cursor;
                settings_.cursor_visible = true;
            }
        }
        return Outcome{std::move(body), settings_};
    }

  private:
    // What line `row` shows before it is drawn, after the scroll and the
    // erase of the plan.
    const ShownLine& before(int row) const {
        if (plan_.erase_from != 0 && row >= plan_.erase_from) {
            return erased_;
        }
        if (plan_.scroll) {
            return scrolled_line(task_.terminal, task_.frame.scroll, row, fill_);
        }
        return task_.terminal.shown[row - 1];
    }

    void scroll(std::string& out) {
        const ScrollHint& hint = task_.frame.scroll;
        if (settings_.margins != Margins{hint.top, hint.bottom}) {
            sequence::append_region(out, hint.top, hint.bottom);
            settings_.margins = Margins{hint.top, hint.bottom};
            settings_.cursor.reset();
        }
        // The new lines take the current background where the terminal
        // erases in it, else the default one. Beyond the picture they must
        // stay in the default colours; inside it, lines of an unknown colour
        // are drawn afresh.
        if (task_.terminal.columns > frame_columns) {
            set_pen(default_pen, out);
        } else if (fill_.known > 0) {
            const ScreenCell fill = task_.cells(hint.bottom)[task_.columns() - 1];
            set_pen(fits(settings_.pen, fill) ? settings_.pen : pen_of(fill), out);
        }
        move_to({hint.bottom, 1}, out);
        out.append(static_cast<std::size_t>(hint.count), sequence::line_feed);
        settings_.cursor = Position{hint.bottom, 1};
        note_change({hint.bottom, 1});
    }

    void erase_below(int row, std::string& out) {
        move_to({row, 1}, out);
        // Light grey where the line's first cell has another background.
        const ScreenCell blank{' ', erased_attribute(plan_.erase_background)};
        if (!fits(settings_.pen, blank)) {
            const int first = pen_of(task_.cells(row)[0]);
            set_pen(fits(first, blank) ? first : pen_of(blank), out);
        }
        out += sequence::erase_below;
        // An erase sent before anything is drawn leaves the cursor where it
        // went first: the moves after it are no strays.
        if (!plan_.erase_first) {
            note_change({row, 1});
        }
    }

    void draw_line(int row, std::string& out) {
        const ShownLine& shown = before(row);
        const FrameLine& cells = task_.cells(row);
        if (task_.unchanged_at(shown, row)) {
            return;
        }
        const ChangedColumns changed = changed_columns(shown, cells, task_.columns());
        int column = changed.first;
        while (column <= changed.last) {
            const ScreenCell cell = cells[column - 1];
            if (shows(task_.profile.colours, shown, column, cell)) {
                ++column;
            } else if (is_blank(cell) && task_.can_erase()) {
                column = draw_blank_run(shown, {row, column}, out);
            } else {
                column = put(shown, {row, column}, out);
            }
        }
    }

    // Returns the column after the run's last cell that needed drawing.
    int draw_blank_run(const ShownLine& shown, Position at, std::string& out) {
        const FrameLine& cells = task_.cells(at.row);
        const ScreenCell first = cells[at.column - 1];
        const int background = background_of(pen_of(first));
        const auto continues = [&](int column) {
            if (column > task_.columns() || !is_blank(cells[column - 1])) {
                return false;
            }
            const ScreenCell cell = cells[column - 1];
            return same_background_bits(cell, first) || background_of(pen_of(cell)) == background;
        };
        int end = at.column;
        int last_changed = at.column;
        while (continues(end + 1)) {
            ++end;
            if (!shows(task_.profile.colours, shown, end, cells[end - 1])) {
                last_changed = end;
            }
        }
        const int count = last_changed - at.column + 1;
        const bool to_line_end = end == task_.columns() && task_.can_erase_line();
        const int erase_length = to_line_end ? static_cast<int>(sequence::erase_line_end.size())
                                             : sequence::counted_length(count);
        const bool spaces = !to_line_end && !task_.profile.erase_characters;
        if (spaces || count <= erase_length) {
            for (int column = at.column; column <= last_changed; ++column) {
                put_one(at.row, column, out);
            }
            return last_changed + 1;
        }
        move_to(at, out);
        if (!fits(settings_.pen, cells[at.column - 1])) {
            set_pen(pen_of(cells[at.column - 1]), out);
        }
        if (to_line_end) {
            out += sequence::erase_line_end;
        } else {
            sequence::append_counted(out, count, sequence::erase_cells);
        }
        note_change(at);
        return (to_line_end ? task_.columns() : last_changed) + 1;
    }

    // Draws the cell at `at` and, where the terminal repeats and that is
    // shorter, the run of cells after it that the same glyph in the same pen
    // shows, up to the last of them that needs drawing. Returns the column
    // after the cells drawn.
    int put(const ShownLine& shown, Position at, std::string& out) {
        put_one(at.row, at.column, out);
        if (!task_.profile.repeat) {
            return at.column + 1;
        }
        const FrameLine& cells = task_.cells(at.row);
        const ScreenCell first = cells[at.column - 1];
        int end = at.column;
        int last_changed = at.column;
        while (end < task_.columns() && cells[end].character == first.character &&
               fits(settings_.pen, cells[end])) {
            ++end;
            if (!shows(task_.profile.colours, shown, end, cells[end - 1])) {
                last_changed = end;
            }
        }
        const int count = last_changed - at.column;
        const int glyph_bytes = static_cast<int>(glyphs_.of(first.character).size());
        if (count == 0 || sequence::counted_length(count) >= count * glyph_bytes) {
            return at.column + 1;
        }
        // Right after the glyph, with nothing between: REP repeats the glyph
        // last sent. Some terminals (libvterm's) take a REP that stops one
        // short of the last column as having filled it, and wrap the next
        // glyph: such a run's last cell goes as a glyph of its own.
        const bool short_of_last = last_changed == task_.columns() - 1;
        if (count > 1 || !short_of_last) {
            sequence::append_counted(out, short_of_last ? count - 1 : count, sequence::repeat);
            moved_along(at.row, short_of_last ? last_changed - 1 : last_changed);
        }
        if (short_of_last) {
            put_one(at.row, last_changed, out);
        }
        return last_changed + 1;
    }

    void put_one(int row, int column, std::string& out) {
        const ScreenCell cell = task_.cells(row)[column - 1];
        move_to({row, column}, out);
        if (!fits(settings_.pen, cell)) {
            set_pen(pen_of(cell), out);
        }
        out += glyphs_.of(cell.character);
        moved_along(row, column);
    }

    // Where the cursor stands after a glyph written at `column`.
    void moved_along(int row, int column) {
        if (column >= task_.columns()) {
            // At the last column a terminal either waits to wrap or has wrapped.
            settings_.cursor.reset();
            note_change({row + 1, 1});
        } else {
            settings_.cursor = Position{row, column + 1};
            note_change(*settings_.cursor);
        }
    }

    void move_to(Position target, std::string& out) {
        if (settings_.cursor != target) {
            strayed_ = strayed_ || (changed_ && !goes_on(target));
            append_move(target, out);
            settings_.cursor = target;
        }
    }

    // A move on along the line from the last change, as the glyphs move the
    // cursor themselves (from the last column, to the next line), is no
    // stray: the cursor is not seen away from the drawing. Asked once a cell
    // changed.
    bool goes_on(Position target) const {
        const Position from = settings_.cursor ? *settings_.cursor : after_change_;
        return from.row == target.row && from.column <= target.column;
    }

    void append_move(Position target, std::string& out) const {
        const int cup = sequence::cup_length(target.row, target.column);
        if (settings_.cursor) {
            const Position from = *settings_.cursor;
            if (from.row == target.row) {
                const Along along = along_line(from.row, from.column, target.column);
                if (along.size < cup) {
                    append_along(along, target.row, out);
                    return;
                }
            } else if (from.row < target.row && line_feeds_are_safe(from.row, target.row)) {
                const Along along = along_line(target.row, 1, target.column);
                const int feeds = target.row - from.row;
                if ((from.column == 1 ? 0 : 1) + feeds + along.size < cup) {
                    if (from.column != 1) {
                        out += sequence::carriage_return;
                    }
                    out.append(static_cast<std::size_t>(feeds), sequence::line_feed);
                    append_along(along, target.row, out);
                    return;
                }
            }
        }
        sequence::append_cup(out, target.row, target.column);
    }

    // A move along a line: a CR or not, then a CUB or a CUF of `count`, or
    // the glyphs of `count` cells from column `first` sent again.
    struct Along {
        bool carriage_return = false;
        char step = 0; // its final byte; 0 for the glyphs
        int count = 0;
        int first = 1;
        int size = 0;
    };

    // The shortest way from column `from` to `to` of line `row`. The cells
    // passed over on the way right already show what the frame has: every
    // move goes to a cell about to be drawn or to the end, and the lines
    // are drawn from the top and each from the left.
    Along along_line(int row, int from, int to) const {
        if (to == from) {
            return {};
        }
        if (to < from) {
            const Along back{false, sequence::cursor_back, from - to, from,
                             sequence::counted_length(from - to)};
            Along again = along_line(row, 1, to);
            again.carriage_return = true;
            ++again.size;
            return again.size < back.size ? again : back;
        }
        const Along forward{false, sequence::cursor_forward, to - from, from,
                            sequence::counted_length(to - from)};
        // In the pen the terminal has, sending their glyphs again is often
        // shorter.
        Along glyphs{false, 0, to - from, from, 0};
        for (int column = from; column < to; ++column) {
            const ScreenCell cell = task_.cells(row)[column - 1];
            if (!fits(settings_.pen, cell)) {
                return forward;
            }
            glyphs.size += static_cast<int>(glyphs_.of(cell.character).size());
            if (glyphs.size >= forward.size) {
                return forward;
            }
        }
        return glyphs;
    }

    void append_along(const Along& along, int row, std::string& out) const {
        if (along.carriage_return) {
            out += sequence::carriage_return;
        }
        if (along.step != 0) {
            sequence::append_counted(out, along.count, along.step);
            return;
        }
        for (int column = along.first; column < along.first + along.count; ++column) {
            out += glyphs_.of(task_.cells(row)[column - 1].character);
        }
    }

    bool line_feeds_are_safe(int from_row, int to_row) const {
        // A line feed at the bottom margin scrolls instead of moving.
        if (!settings_.margins) {
            return false;
        }
        for (int row = from_row; row < to_row; ++row) {
            if (row == settings_.margins->bottom || row >= task_.terminal.lines) {
                return false;
            }
        }
        return true;
    }

    void note_change(Position after) {
        changed_ = true;
        after_change_ = after;
    }

    void set_pen(int pen, std::string& out) {
        pens_.append(out, settings_.pen, pen);
        settings_.pen = pen;
    }

    int pen_of(ScreenCell cell) const { return pen_for(task_.profile.colours, cell.attribute); }

    bool fits(int pen, ScreenCell cell) const { return pen_fits(task_.profile.colours, pen, cell); }

    const Task& task_;
    const Glyphs& glyphs_;
    PenChanges& pens_;
    const Plan plan_;
    TerminalSettings settings_;
    ShownLine fill_;   // the lines a scroll brings
    ShownLine erased_; // the lines an erase leaves
    // Whether a cell changed yet, where the cursor stands after the last
    // change once one did, and whether it moved elsewhere than on along the
    // line since.
    bool changed_ = false;
    Position after_change_;
    bool strayed_ = false;
};

// The terminal after `plan`: every cell drawn shows the frame's.
void carry_out(TerminalState& terminal, const Task& task, const Plan& plan) {
    const ScrollHint& hint = task.frame.scroll;
    if (plan.scroll) {
        const ShownLine fill = scroll_fill(task);
        for (int row = hint.top; row <= hint.bottom; ++row) {
            const int from = row + hint.count;
            terminal.shown[row - 1] = from <= hint.bottom ? terminal.shown[from - 1] : fill;
        }
    }
    if (plan.erase_from != 0) {
        const ShownLine erased = blank_line(erased_attribute(plan.erase_background));
        for (int row = plan.erase_from; row <= task.lines(); ++row) {
            terminal.shown[row - 1] = erased;
        }
    }
    const auto columns = static_cast<std::size_t>(task.columns());
    for (int row = 1; row <= task.lines(); ++row) {
        const bool moved = plan.scroll && row >= hint.top && row <= hint.bottom;
        const bool erased = plan.erase_from != 0 && row >= plan.erase_from;
        if (!moved && !erased && task.shown_unchanged[static_cast<std::size_t>(row - 1)]) {
            continue; // it has the frame's cells already
        }
        ShownLine& line = terminal.shown[row - 1];
        std::copy_n(task.cells(row).begin(), columns, line.cells.begin());
        line.known = std::max(line.known, task.columns());
    }
}

} // namespace

std::string paint(TerminalState& terminal, const VideoFrame& frame,
                  const TerminalProfile& profile) {
    const Task task{terminal, frame, profile};
    const Plans plans = plans_for(task);
    Glyphs glyphs(profile.glyphs);
    PenChanges pens(profile.colours);
    // The first of the shortest; each way stops as soon as it cannot win.
    std::optional<Outcome> best;
    int chosen = 0;
    for (int i = 0; i < plans.count; ++i) {
        const std::size_t limit = best ? best->bytes.size() : std::string::npos;
        auto outcome =
            Trial(task, glyphs, pens, plans.list[static_cast<std::size_t>(i)]).run(limit);
        if (outcome && outcome->bytes.size() < limit) {
            best = std::move(outcome);
            chosen = i;
        }
    }
    carry_out(terminal, task, plans.list[static_cast<std::size_t>(chosen)]);
    terminal.settings = best->settings;
    return std::move(best->bytes);
}

std::string paint_afresh(TerminalState& terminal, const VideoFrame& frame,
                         const TerminalProfile& profile) {
    std::string out(sequence::clear);
    // Where the whole picture can be erased in its own colours the drawing
    // does that; elsewhere the terminal is erased in its default colours,
    // which no cell's pen is, and every cell is drawn again.
    const Task task{terminal, frame, profile};
    if (!task.can_erase_display()) {
        out += sequence::erase_display;
    }
    for (ShownLine& line : terminal.shown) {
        line.known = 0;
    }
    terminal.settings = {.cursor = std::nullopt,
                         .pen = default_pen,
                         .margins = Margins{1, terminal.lines},
                         .cursor_visible = std::nullopt,
                         .cursor_shape = std::nullopt};
    out += paint(terminal, frame, profile);
    return out;
}

std::string_view release(TerminalState& terminal, const TerminalProfile& profile) {
    // The cursor stays where the last frame put it.
    terminal.settings.margins = Margins{1, terminal.lines};
    terminal.settings.pen = default_pen;
    terminal.settings.cursor_visible = true;
    terminal.settings.cursor_shape.reset();
    return release_bytes(profile);
}

std::string_view release_bytes(const TerminalProfile& profile) {
    return sequence::shapes_of(profile.cursor_shapes).release;
}

} // namespace mirl::platform
