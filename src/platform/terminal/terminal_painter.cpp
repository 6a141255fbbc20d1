#include "platform/terminal/terminal_painter.hpp"

#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_sequences.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace mirl::platform {

namespace {

// The cursor is hidden for a redraw that moves it only when the redraw takes
// long enough for the cursor to be seen wandering. On a caller's 2400 bit/s
// line a byte takes 4 ms: a redraw of 24 bytes or fewer is over within a
// tenth of a second, too short for the eye to follow the cursor about, while
// the 12 bytes that hide and show it would make it half as long again.
constexpr std::size_t longest_unhidden_redraw = 24;

// Cells move sideways by at most as many as the line editor takes in one
// block: the edits of one present.
constexpr int longest_shift = 16;
constexpr int cells_that_land = 4;

// The pen changes, worked out once a present: the ways go between the same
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
        sequence::append_pen_change(change.bytes, mode_, from, to);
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

// A known line of blanks of `attribute`.
ShownLine blank_line(std::uint8_t attribute) {
    ShownLine line;
    line.cells.fill(ScreenCell{' ', attribute});
    line.known = frame_columns;
    return line;
}

// Every cell of the first `columns` looks as the frame asks, known to be
// exactly the frame's cells.
bool unchanged(const ShownLine& shown, const FrameLine& cells, int columns) {
    return shown.known >= columns && same_cells(shown.cells.data(), cells.data(), columns);
}

// The columns from the first to the last of the first `columns` that are not
// known to hold exactly the frame's cells (none when first > last): every
// cell outside them shows what the frame asks. A present changes few cells
// of most lines it changes.
struct ChangedColumns {
    int first = 1;
    int last = 0;
};

ChangedColumns changed_columns(const ShownLine& shown, const FrameLine& cells, int columns) {
    const int known = std::min(shown.known, columns);
    int first = 1;
    while (first <= known && shown.cells[static_cast<std::size_t>(first - 1)] ==
                                 cells[static_cast<std::size_t>(first - 1)]) {
        ++first;
    }
    int last = columns;
    if (last <= known) {
        while (last >= first && shown.cells[static_cast<std::size_t>(last - 1)] ==
                                    cells[static_cast<std::size_t>(last - 1)]) {
            --last;
        }
    }
    return {first, last};
}

// Blanks may be erased rather than sent: they take the current background,
// or without colours the default colours are the right ones.
bool can_erase(const TerminalProfile& profile) {
    return profile.background_colour_erase || profile.colours == ColourMode::none;
}

// Erasing to the end of a line, or of the display, stays inside the picture.
bool can_erase_line(const TerminalState& terminal, const TerminalProfile& profile) {
    return can_erase(profile) && terminal.columns <= frame_columns;
}

bool can_erase_display(const TerminalState& terminal, const TerminalProfile& profile) {
    return can_erase_line(terminal, profile) && terminal.lines <= frame_lines;
}

// One way of painting a present.
struct Plan {
    bool scroll = false;
    int erase_from = 0;       // the line from which ED erases everything first; 0 for none
    std::uint8_t erased = 0;  // the attribute of the blanks the erase leaves
    bool erase_first = false; // the erase before every line, not in reading order
};

// What a present starts from, and what the terminal allows there.
struct Task {
    Task(const TerminalState& before, const VideoFrame& frame, const TerminalProfile& profile)
        : before(before), frame(frame), profile(profile), glyphs(encoded_glyphs(profile.glyphs)),
          columns(before.drawn_columns()), lines(before.drawn_lines()), erases(can_erase(profile)),
          erases_line(can_erase_line(before, profile)),
          moves_cells(profile.insert_delete_characters && before.columns <= frame_columns) {
        for (int row = 1; row <= lines; ++row) {
            shown_unchanged[static_cast<std::size_t>(row - 1)] =
                unchanged(before.shown[row - 1], cells(row), columns);
        }
        // The scroll's new lines take its blank in the current background
        // where the terminal erases in it and no line reaches beyond the
        // picture; else they are not known, to be drawn afresh.
        if (can_scroll() && erases && before.columns <= frame_columns) {
            fill = blank_line(cells(frame.scroll.bottom)[columns - 1].attribute);
        }
    }

    const TerminalState& before;
    const VideoFrame& frame;
    const TerminalProfile& profile;
    const std::array<EncodedGlyph, 256>& glyphs;
    const int columns;
    const int lines;
    const bool erases;
    const bool erases_line;
    // Cells may move sideways within a line (ICH, DCH): the cells they push
    // past its end, or pull in from there, lie inside the picture.
    const bool moves_cells;
    // Whether each line the terminal shows is the frame's already, asked
    // once for every way that draws over it.
    std::array<bool, frame_lines> shown_unchanged{};
    ShownLine fill; // what the new lines of the frame's scroll show

    const FrameLine& cells(int row) const { return frame.cells[row - 1]; }

    bool can_scroll() const {
        const ScrollHint& hint = frame.scroll;
        return hint.count > 0 && hint.top >= 1 && hint.top < hint.bottom &&
               hint.bottom <= frame_lines && hint.bottom <= lines &&
               hint.count <= hint.bottom - hint.top;
    }

    Position cursor() const {
        return {std::clamp(frame.cursor_row, 1, lines),
                std::clamp(frame.cursor_column, 1, columns)};
    }

    // What line `row` shows once the frame's scroll has moved the lines.
    const ShownLine& scrolled(int row) const {
        const ScrollHint& hint = frame.scroll;
        if (row < hint.top || row > hint.bottom) {
            return before.shown[row - 1];
        }
        const int from = row + hint.count;
        return from <= hint.bottom ? before.shown[from - 1] : fill;
    }

    // Line `row` showing `shown` is the frame's already.
    bool unchanged_at(const ShownLine& shown, int row) const {
        return &shown == &before.shown[row - 1] ? shown_unchanged[static_cast<std::size_t>(row - 1)]
                                                : unchanged(shown, cells(row), columns);
    }
};

// The plain drawing first: it is the shortest for most presents, and stops
// the others soon.
struct Plans {
    std::array<Plan, 5> list{};
    int count = 0;
    void add(const Plan& plan) { list[static_cast<std::size_t>(count++)] = plan; }
};

// The blanks an erase from line `row` leaves, light grey on the background
// most lines from there down end in: the one it leaves right most often.
std::uint8_t erased_attribute(const Task& task, int row) {
    const auto background = [&](int r) {
        return (task.cells(r)[task.columns - 1].attribute >> 4) & 7;
    };
    std::array<int, 8> ends{};
    int most = background(row);
    for (int r = row; r <= task.lines; ++r) {
        const int b = background(r);
        if (++ends[static_cast<std::size_t>(b)] > ends[static_cast<std::size_t>(most)]) {
            most = b;
        }
    }
    return static_cast<std::uint8_t>(most << 4 | 7);
}

Plans plans_for(const Task& task) {
    Plans plans;
    plans.add(Plan{});
    if (task.can_scroll()) {
        plans.add({.scroll = true});
    }
    const auto* changed =
        std::find(task.shown_unchanged.begin(), task.shown_unchanged.begin() + task.lines, false);
    if (changed == task.shown_unchanged.begin() + task.lines ||
        !can_erase_display(task.before, task.profile)) {
        return plans;
    }
    const int first = static_cast<int>(changed - task.shown_unchanged.begin()) + 1;
    plans.add({.erase_from = first, .erased = erased_attribute(task, first)});
    if (first < task.lines) {
        plans.add({.erase_from = first + 1, .erased = erased_attribute(task, first + 1)});
    }
    if (const auto& cursor = task.before.settings.cursor; cursor && cursor->row >= first) {
        plans.add({.erase_from = cursor->row,
                   .erased = erased_attribute(task, cursor->row),
                   .erase_first = true});
    }
    return plans;
}

struct Outcome {
    std::string bytes;
    TerminalSettings settings;
};

class Trial {
  public:
    Trial(const Task& task, PenChanges& pens, const Plan& plan)
        : task_(task), pens_(pens), plan_(plan), settings_(task.before.settings) {
        if (plan.erase_from != 0) {
            erased_ = blank_line(plan.erased);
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
        for (int row = 1; row <= task_.lines; ++row) {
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
                const sequence::ShapeSequences& shapes =
                    sequence::shapes_of(task_.profile.cursor_shapes);
                body += frame.cursor_shape == CursorShape::underline ? shapes.underline
                                                                     : shapes.half_block;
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
        return plan_.scroll ? task_.scrolled(row) : task_.before.shown[row - 1];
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
        if (task_.before.columns > frame_columns) {
            set_pen(default_pen, out);
        } else if (task_.fill.known > 0) {
            const ScreenCell fill = task_.cells(hint.bottom)[task_.columns - 1];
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
        const ScreenCell blank{' ', plan_.erased};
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
        if (task_.unchanged_at(shown, row)) {
            return;
        }
        if (task_.moves_cells && shown.known >= task_.columns) {
            if (const std::optional<Shift> shift = cheapest_shift(shown, row)) {
                shift_cells(*shift, row, out);
                draw_cells(shifted(shown, *shift, row), row, out);
                return;
            }
        }
        draw_cells(shown, row, out);
    }

    // Cells moved sideways from `column` on: `count` blanks inserted there
    // (ICH), the rest moving right, or `count` cells deleted (DCH), the rest
    // moving left.
    struct Shift {
        int column;
        int count;
        bool insert;
    };

    // Where moving the cells of a line that shows `shown` sideways first
    // makes it shorter to draw: at its first changed cell, by as many cells
    // as a block of typed characters has at most, where the cells there
    // move to ones that the frame asks for (the next few of them, as an
    // edit moves the rest of a line whole). Nothing where no shift is
    // shorter than the plain drawing.
    std::optional<Shift> cheapest_shift(const ShownLine& shown, int row) {
        const FrameLine& cells = task_.cells(row);
        const ColourMode colours = task_.profile.colours;
        const int first = changed_columns(shown, cells, task_.columns).first;
        std::optional<Shift> best;
        std::size_t least = 0;
        const Saved saved = save();
        std::string trial;
        const auto weigh = [&](const std::optional<Shift>& shift) {
            trial.clear();
            if (shift) {
                shift_cells(*shift, row, trial);
                draw_cells(shifted(shown, *shift, row), row, trial);
            } else {
                draw_cells(shown, row, trial);
            }
            if (!shift || trial.size() < least) {
                best = shift;
                least = trial.size();
            }
            restore(saved);
        };
        bool weighed = false;
        for (int count = 1; count <= longest_shift && first + count <= task_.columns; ++count) {
            for (const bool insert : {true, false}) {
                // The cells from `from` on show what the frame asks from `to` on.
                const int from = insert ? first : first + count;
                const int to = insert ? first + count : first;
                // Blanks moved onto blanks spare nothing.
                bool lands = true;
                bool glyph = false;
                for (int i = 0; i < cells_that_land && lands && to + i <= task_.columns &&
                                from + i <= task_.columns;
                     ++i) {
                    lands = shows(colours, shown, from + i, cells[to + i - 1]);
                    glyph = glyph || !is_blank(cells[to + i - 1]);
                }
                if (!lands || !glyph) {
                    continue;
                }
                if (!weighed) {
                    weigh(std::nullopt);
                    weighed = true;
                }
                weigh(Shift{first, count, insert});
            }
        }
        return best;
    }

    void shift_cells(const Shift& shift, int row, std::string& out) {
        move_to({row, shift.column}, out);
        out += sequence::counted(shift.insert ? sequence::Counted::insert_cells
                                              : sequence::Counted::delete_cells,
                                 shift.count);
        note_change({row, shift.column});
    }

    // What the line shows after `shift`. The blanks it brings in are to be
    // drawn, unless they are a delete's at the end of the line that the
    // terminal erases in the current background and that background is the
    // frame's there.
    ShownLine shifted(const ShownLine& shown, const Shift& shift, int row) const {
        const FrameLine& cells = task_.cells(row);
        // A cell that does not look as the frame asks, for a cell that is
        // not known.
        const auto unlike = [&](int column) {
            const ScreenCell cell = cells[column - 1];
            return ScreenCell{static_cast<std::uint8_t>(cell.character == 'x' ? 'y' : 'x'),
                              cell.attribute};
        };
        ShownLine moved = shown;
        const auto at = [&](int column) -> ScreenCell& { return moved.cells[column - 1]; };
        if (shift.insert) {
            for (int column = task_.columns; column >= shift.column + shift.count; --column) {
                at(column) = shown.cells[column - shift.count - 1];
            }
            for (int column = shift.column; column < shift.column + shift.count; ++column) {
                at(column) = unlike(column);
            }
            return moved;
        }
        for (int column = shift.column; column <= task_.columns - shift.count; ++column) {
            at(column) = shown.cells[column + shift.count - 1];
        }
        for (int column = task_.columns - shift.count + 1; column <= task_.columns; ++column) {
            const ScreenCell cell = cells[column - 1];
            const bool erased_right = task_.erases && is_blank(cell) && fits(settings_.pen, cell);
            at(column) = erased_right ? cell : unlike(column);
        }
        return moved;
    }

    // What a trial drawing changes, to be undone.
    struct Saved {
        TerminalSettings settings;
        bool changed;
        Position after_change;
        bool strayed;
    };
    Saved save() const { return {settings_, changed_, after_change_, strayed_}; }
    void restore(const Saved& saved) {
        settings_ = saved.settings;
        changed_ = saved.changed;
        after_change_ = saved.after_change;
        strayed_ = saved.strayed;
    }

    void draw_cells(const ShownLine& shown, int row, std::string& out) {
        const FrameLine& cells = task_.cells(row);
        const ChangedColumns changed = changed_columns(shown, cells, task_.columns);
        int column = changed.first;
        while (column <= changed.last) {
            const ScreenCell cell = cells[column - 1];
            if (shows(task_.profile.colours, shown, column, cell)) {
                ++column;
            } else if (is_blank(cell) && task_.erases) {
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
            if (column > task_.columns || !is_blank(cells[column - 1])) {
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
        const bool to_line_end = end == task_.columns && task_.erases_line;
        if (!to_line_end && !task_.profile.erase_characters) {
            return put_spaces(at, last_changed, out);
        }
        const std::string_view erase =
            to_line_end ? sequence::erase_line_end
                        : sequence::counted(sequence::Counted::erase_cells, count);
        if (static_cast<std::size_t>(count) <= erase.size()) {
            return put_spaces(at, last_changed, out);
        }
        move_to(at, out);
        if (!fits(settings_.pen, first)) {
            set_pen(pen_of(first), out);
        }
        out += erase;
        note_change(at);
        return (to_line_end ? task_.columns : last_changed) + 1;
    }

    int put_spaces(Position at, int last, std::string& out) {
        for (int column = at.column; column <= last; ++column) {
            put_one(at.row, column, out);
        }
        return last + 1;
    }

    // Draws the cell at `at` and, where the terminal repeats its glyph and
    // that is shorter, the run of cells after it that the same glyph in the
    // same pen shows, up to the last of them that needs drawing. Returns the
    // column after the cells drawn.
    int put(const ShownLine& shown, Position at, std::string& out) {
        put_one(at.row, at.column, out);
        const FrameLine& cells = task_.cells(at.row);
        const ScreenCell first = cells[at.column - 1];
        // Asked only where the next cell has the same glyph, as most have not.
        if (task_.profile.repeat == RepeatedGlyphs::none || at.column == task_.columns ||
            cells[at.column].character != first.character ||
            !repeats_glyph(task_.profile, first.character)) {
            return at.column + 1;
        }
        int end = at.column;
        int last_changed = at.column;
        while (end < task_.columns && cells[end].character == first.character &&
               fits(settings_.pen, cells[end])) {
            ++end;
            if (!shows(task_.profile.colours, shown, end, cells[end - 1])) {
                last_changed = end;
            }
        }
        const int count = last_changed - at.column;
        const std::size_t glyph_bytes = task_.glyphs[first.character].size;
        if (count == 0 ||
            sequence::counted(sequence::Counted::repeat, count).size() >= count * glyph_bytes) {
            return at.column + 1;
        }
        // Right after the glyph, with nothing between: REP repeats the glyph
        // last sent. Some terminals (libvterm's) take a REP that stops one
        // short of the last column as having filled it, and wrap the next
        // glyph: such a run's last cell goes as a glyph of its own.
        const bool short_of_last = last_changed == task_.columns - 1;
        if (count > 1 || !short_of_last) {
            out += sequence::counted(sequence::Counted::repeat, short_of_last ? count - 1 : count);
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
        append_glyph(cell.character, out);
        moved_along(row, column);
    }

    // Where the cursor stands after a glyph written at `column`.
    void moved_along(int row, int column) {
        if (column >= task_.columns) {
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
        const std::string_view cup = sequence::cup(target.row, target.column);
        if (settings_.cursor) {
            const Position from = *settings_.cursor;
            if (from.row == target.row) {
                const Along along = along_line(from.row, from.column, target.column);
                if (along.size < cup.size()) {
                    append_along(along, target.row, out);
                    return;
                }
            } else if (from.row < target.row && line_feeds_are_safe(from.row, target.row)) {
                const Along along = along_line(target.row, 1, target.column);
                const auto feeds = static_cast<std::size_t>(target.row - from.row);
                const std::size_t back = from.column == 1 ? 0 : sizeof sequence::carriage_return;
                if (back + feeds + along.size < cup.size()) {
                    if (back != 0) {
                        out += sequence::carriage_return;
                    }
                    out.append(feeds, sequence::line_feed);
                    append_along(along, target.row, out);
                    return;
                }
            }
        }
        out += cup;
    }

    // A move along a line: a CR or not, then a CUB or a CUF (`step`), or the
    // glyphs of `count` cells from column `first` sent again.
    struct Along {
        bool carriage_return = false;
        std::string_view step;
        int count = 0;
        int first = 1;
        std::size_t size = 0;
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
            const std::string_view step =
                sequence::counted(sequence::Counted::cursor_back, from - to);
            Along again = along_line(row, 1, to);
            again.carriage_return = true;
            again.size += sizeof sequence::carriage_return;
            return again.size < step.size() ? again : Along{false, step, 0, 1, step.size()};
        }
        const std::string_view step =
            sequence::counted(sequence::Counted::cursor_forward, to - from);
        // In the pen the terminal has, sending their glyphs again is often
        // shorter.
        Along glyphs{false, {}, to - from, from, 0};
        for (int column = from; column < to; ++column) {
            const ScreenCell cell = task_.cells(row)[column - 1];
            glyphs.size += task_.glyphs[cell.character].size;
            if (!fits(settings_.pen, cell) || glyphs.size >= step.size()) {
                return {false, step, 0, 1, step.size()};
            }
        }
        return glyphs;
    }

    void append_along(const Along& along, int row, std::string& out) const {
        if (along.carriage_return) {
            out += sequence::carriage_return;
        }
        out += along.step;
        for (int column = along.first; column < along.first + along.count; ++column) {
            append_glyph(task_.cells(row)[column - 1].character, out);
        }
    }

    // Most glyphs are a byte.
    void append_glyph(std::uint8_t character, std::string& out) const {
        const EncodedGlyph& glyph = task_.glyphs[character];
        if (glyph.size == 1) {
            out += glyph.bytes[0];
        } else {
            out += glyph.view();
        }
    }

    bool line_feeds_are_safe(int from_row, int to_row) const {
        // A line feed at the bottom margin scrolls instead of moving.
        if (!settings_.margins) {
            return false;
        }
        for (int row = from_row; row < to_row; ++row) {
            if (row == settings_.margins->bottom || row >= task_.before.lines) {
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
    PenChanges& pens_;
    const Plan plan_;
    TerminalSettings settings_;
    ShownLine erased_; // the lines the plan's erase leaves
    // Whether a cell changed yet, where the cursor stands after the last
    // change once one did, and whether it moved elsewhere than on along the
    // line since.
    bool changed_ = false;
    Position after_change_;
    bool strayed_ = false;
};

// What the terminal shows after `plan`, in `after`, which shows what
// `task.before` does: every cell drawn shows the frame's.
void carry_out(TerminalState& after, const Task& task, const Plan& plan) {
    const ScrollHint& hint = task.frame.scroll;
    const ShownLine blanks = plan.erase_from != 0 ? blank_line(plan.erased) : ShownLine{};
    for (int row = 1; row <= task.lines; ++row) {
        const bool moved = plan.scroll && row >= hint.top && row <= hint.bottom;
        const bool erased = plan.erase_from != 0 && row >= plan.erase_from;
        if (!moved && !erased && task.shown_unchanged[static_cast<std::size_t>(row - 1)]) {
            continue; // it has the frame's cells already
        }
        ShownLine& line = after.shown[row - 1];
        if (erased) {
            line = blanks;
        } else if (moved) {
            line = task.scrolled(row);
        }
        std::copy_n(task.cells(row).begin(), task.columns, line.cells.begin());
        line.known = std::max(line.known, task.columns);
    }
}

} // namespace

Painting paint(const TerminalState& before, const VideoFrame& frame,
               const TerminalProfile& profile) {
    const Task task{before, frame, profile};
    const Plans plans = plans_for(task);
    PenChanges pens(profile.colours);
    // The first of the shortest; each way stops as soon as it cannot win.
    std::optional<Outcome> best;
    int chosen = 0;
    for (int i = 0; i < plans.count; ++i) {
        const std::size_t limit = best ? best->bytes.size() : std::string::npos;
        auto outcome = Trial(task, pens, plans.list[static_cast<std::size_t>(i)]).run(limit);
        if (outcome && outcome->bytes.size() < limit) {
            best = std::move(outcome);
            chosen = i;
        }
    }
    Painting painting{std::move(best->bytes), before};
    carry_out(painting.after, task, plans.list[static_cast<std::size_t>(chosen)]);
    painting.after.settings = best->settings;
    return painting;
}

Painting paint_afresh(const TerminalState& before, const VideoFrame& frame,
                      const TerminalProfile& profile) {
    TerminalState cleared = before;
    for (ShownLine& line : cleared.shown) {
        line.known = 0;
    }
    cleared.settings = {.cursor = std::nullopt,
                        .pen = default_pen,
                        .margins = Margins{1, before.lines},
                        .cursor_visible = std::nullopt,
                        .cursor_shape = std::nullopt};
    Painting painting = paint(cleared, frame, profile);
    // Where the whole picture can be erased in its own colours the drawing
    // does that; elsewhere the terminal is erased in its default colours,
    // which no cell's pen is, and every cell is drawn again.
    std::string start(sequence::clear);
    if (!can_erase_display(before, profile)) {
        start += sequence::erase_display;
    }
    painting.bytes.insert(0, start);
    return painting;
}

Painting release(const TerminalState& before, const TerminalProfile& profile) {
    Painting painting{std::string(release_bytes(profile)), before};
    // The cursor stays where the last frame put it.
    TerminalSettings& settings = painting.after.settings;
    settings.margins = Margins{1, before.lines};
    settings.pen = default_pen;
    settings.cursor_visible = true;
    settings.cursor_shape.reset();
    return painting;
}

std::string_view release_bytes(const TerminalProfile& profile) {
    return sequence::shapes_of(profile.cursor_shapes).release;
}

} // namespace mirl::platform
