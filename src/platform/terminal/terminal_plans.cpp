#include "platform/terminal/terminal_plans.hpp"

#include "platform/terminal/terminal_sequences.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace mirl::platform {

static_assert(std::has_unique_object_representations_v<ScreenCell>,
              "lines of cells are compared as bytes");

// Eight bytes at a time: lines are compared on every present, many times
// over, and a call of memcmp, which the sanitized builds intercept, costs
// more than the comparison itself.
bool same_cells(const ScreenCell* a, const ScreenCell* b, int columns) {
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

namespace {

struct EraseBelow {
    int row = 1;
    int background = 0;
};

// The estimate's constants: a move, as long as a CUF of two digits; ED with
// the move to its line; the blanks of a run, which are free once there are
// more of them than an ECH has bytes, as are the cells of a run after a REP.
constexpr int move_cost = sequence::counted_length(10);
constexpr int erase_cost =
    sequence::cup_length(10, 1) + static_cast<int>(sequence::erase_below.size());
constexpr int run_cost = sequence::counted_length(2);

// About a byte a changed cell, the first blanks of a run and, where the
// terminal repeats its glyph, the first cells of a run of one cell, and a
// move for each gap longer than one, in the columns `changed` (every other
// cell shows the frame's). `shows(column)`: the cell already looks as the
// frame asks.
template <typename Shows>
int estimate(const Task& task, const FrameLine& cells, ChangedColumns changed, Shows shows) {
    int cost = 0;
    int gap = move_cost;
    int blanks = 0;
    int repeats = 0;
    for (int column = changed.first; column <= changed.last; ++column) {
        if (shows(column)) {
            ++gap;
            continue;
        }
        const ScreenCell cell = cells[column - 1];
        repeats =
            gap == 0 && cell == cells[column - 2] && repeats_glyph(task.profile, cell.character)
                ? repeats + 1
                : 0;
        cost += std::min(gap, move_cost);
        gap = 0;
        blanks =
            is_blank(cell) && task.can_erase() && task.profile.erase_characters ? blanks + 1 : 0;
        cost += blanks > run_cost || repeats > run_cost ? 0 : 1;
    }
    return cost;
}

// Estimates of lines 1..n drawn over what they show, after the scroll when
// `scroll`.
std::array<int, frame_lines + 1> kept_estimates(const Task& task, bool scroll) {
    const ShownLine unknown{};
    std::array<int, frame_lines + 1> kept{};
    for (int row = 1; row <= task.lines(); ++row) {
        const ShownLine& shown = scroll
                                     ? scrolled_line(task.terminal, task.frame.scroll, row, unknown)
                                     : task.terminal.shown[row - 1];
        const FrameLine& cells = task.cells(row);
        kept[row] = kept[row - 1];
        if (!task.unchanged_at(shown, row)) {
            kept[row] += estimate(
                task, cells, changed_columns(shown, cells, task.columns()), [&](int column) {
                    return shows(task.profile.colours, shown, column, cells[column - 1]);
                });
        }
    }
    return kept;
}

// For each background the frame has, estimates of lines n.. to the last
// drawn over blanks of that background. Once they reach `limit` (what the
// drawing over what the terminal shows costs, less the erase), no erase from
// that line or one above it can be cheaper: those lines are left at `limit`,
// and no more of them are weighed.
struct ErasedEstimates {
    std::array<bool, 8> used{};
    std::array<std::array<int, frame_lines + 2>, 8> below{};
};

ErasedEstimates erased_estimates(const Task& task, int limit) {
    ErasedEstimates estimates;
    // Whether each line of the picture is the line above it again.
    std::array<bool, frame_lines + 1> as_above{};
    for (int row = 2; row <= frame_lines; ++row) {
        as_above[static_cast<std::size_t>(row)] =
            same_cells(task.cells(row).data(), task.cells(row - 1).data(), frame_columns);
    }
    for (int row = 1; row <= frame_lines; ++row) {
        if (as_above[static_cast<std::size_t>(row)]) {
            continue;
        }
        for (const ScreenCell cell : task.cells(row)) {
            estimates.used[static_cast<std::size_t>((cell.attribute >> 4) & 7)] = true;
        }
    }
    for (auto& below : estimates.below) {
        below.fill(limit);
        below[static_cast<std::size_t>(task.lines() + 1)] = 0;
    }
    // What a blank of each attribute shows: its background.
    std::array<int, 256> blank_look{};
    for (int attribute = 0; attribute < 256; ++attribute) {
        blank_look[static_cast<std::size_t>(attribute)] =
            background_of(pen_for(task.profile.colours, static_cast<std::uint8_t>(attribute)));
    }
    std::array<bool, 8> weighing = estimates.used;
    std::array<int, 8> line{};
    for (int row = task.lines(); row >= 1; --row) {
        if (std::find(weighing.begin(), weighing.end(), true) == weighing.end()) {
            break;
        }
        const FrameLine& cells = task.cells(row);
        // Lines alike, such as the blank lines of a screen, cost alike.
        const bool as_below =
            row < task.lines() &&
            (task.columns() == frame_columns
                 ? as_above[static_cast<std::size_t>(row + 1)]
                 : same_cells(cells.data(), task.cells(row + 1).data(), task.columns()));
        // Backgrounds that look alike cost alike, and so do all those that
        // no blank of the line shows: the line is drawn in full over them.
        // Looks are a background or default_pen's, -1: indexed from 0 by
        // one more.
        std::array<bool, 9> look_shown{};
        std::array<std::optional<int>, 9> by_look{};
        std::optional<int> over_nothing;
        if (!as_below) {
            for (int column = 1; column <= task.columns(); ++column) {
                const ScreenCell cell = cells[column - 1];
                if (is_blank(cell)) {
                    look_shown[static_cast<std::size_t>(blank_look[cell.attribute] + 1)] = true;
                }
            }
        }
        for (int background = 0; background < 8; ++background) {
            if (!weighing[static_cast<std::size_t>(background)]) {
                continue;
            }
            int& cost = line[static_cast<std::size_t>(background)];
            if (!as_below) {
                const int look = blank_look[erased_attribute(background)];
                std::optional<int>& known = look_shown[static_cast<std::size_t>(look + 1)]
                                                ? by_look[static_cast<std::size_t>(look + 1)]
                                                : over_nothing;
                if (!known) {
                    known = estimate(task, cells, {1, task.columns()}, [&](int column) {
                        const ScreenCell cell = cells[column - 1];
                        return is_blank(cell) && blank_look[cell.attribute] == look;
                    });
                }
                cost = *known;
            }
            auto& below = estimates.below[static_cast<std::size_t>(background)];
            below[row] = below[row + 1] + cost;
            if (below[row] >= limit) {
                weighing[static_cast<std::size_t>(background)] = false;
            }
        }
    }
    return estimates;
}

// The line and background of the erase that the estimates find cheapest;
// nothing when drawing over what the terminal shows looks cheaper.
std::optional<EraseBelow> cheapest_erase(const std::array<int, frame_lines + 1>& kept,
                                         const ErasedEstimates& erased, int lines) {
    std::optional<EraseBelow> best;
    int best_cost = kept[lines];
    for (int background = 0; background < 8; ++background) {
        if (!erased.used[static_cast<std::size_t>(background)]) {
            continue;
        }
        const auto& below = erased.below[static_cast<std::size_t>(background)];
        for (int row = lines; row >= 1; --row) {
            const int cost = kept[row - 1] + erase_cost + below[row];
            if (cost < best_cost) {
                best_cost = cost;
                best = EraseBelow{row, background};
            }
        }
    }
    return best;
}

// Whether a blank the terminal does not show yet is drawn over its picture:
// where none is, erasing every blank run paints what drawing over it does.
bool draws_blanks(const Task& task) {
    for (int row = 1; row <= task.lines(); ++row) {
        if (task.shown_unchanged[static_cast<std::size_t>(row - 1)]) {
            continue;
        }
        const ShownLine& shown = task.terminal.shown[row - 1];
        const FrameLine& cells = task.cells(row);
        const ChangedColumns changed = changed_columns(shown, cells, task.columns());
        for (int column = changed.first; column <= changed.last; ++column) {
            const ScreenCell cell = cells[column - 1];
            if (is_blank(cell) && !shows(task.profile.colours, shown, column, cell)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ShownLine blank_line(std::uint8_t attribute) {
    ShownLine line;
    line.cells.fill(ScreenCell{' ', attribute});
    line.known = frame_columns;
    return line;
}

std::uint8_t erased_attribute(int background) {
    return static_cast<std::uint8_t>(background << 4 | 7);
}

ShownLine scroll_fill(const Task& task) {
    if (!task.can_erase() || task.terminal.columns > frame_columns) {
        return ShownLine{};
    }
    return blank_line(task.cells(task.frame.scroll.bottom)[task.columns() - 1].attribute);
}

const ShownLine& scrolled_line(const TerminalState& terminal, const ScrollHint& hint, int row,
                               const ShownLine& fill) {
    if (row < hint.top || row > hint.bottom) {
        return terminal.shown[row - 1];
    }
    const int from = row + hint.count;
    return from <= hint.bottom ? terminal.shown[from - 1] : fill;
}

bool unchanged(const ShownLine& shown, const FrameLine& cells, int columns) {
    return shown.known >= columns && same_cells(shown.cells.data(), cells.data(), columns);
}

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

Plans plans_for(const Task& task) {
    Plans plans;
    plans.add(Plan{});
    // The picture the terminal already shows: at most the cursor changes.
    bool same = task.frame.scroll.count == 0;
    for (int row = 1; same && row <= task.lines(); ++row) {
        same = task.shown_unchanged[static_cast<std::size_t>(row - 1)];
    }
    if (same) {
        return plans;
    }
    if (task.can_scroll()) {
        plans.add({.scroll = true});
    }
    if (task.can_erase_display()) {
        // Drawn over what the terminal shows, without and with the scroll.
        std::array<std::optional<std::array<int, frame_lines + 1>>, 2> kept;
        int limit = 0;
        for (const bool scroll : {false, true}) {
            if (scroll && !task.can_scroll()) {
                break;
            }
            auto& estimates = kept[scroll ? 1 : 0];
            estimates = kept_estimates(task, scroll);
            limit = std::max(limit, (*estimates)[task.lines()] - erase_cost);
        }
        const ErasedEstimates erased =
            limit > 0 ? erased_estimates(task, limit) : ErasedEstimates{};
        for (const bool scroll : {false, true}) {
            const auto& estimates = kept[scroll ? 1 : 0];
            if (!estimates || (*estimates)[task.lines()] <= erase_cost) {
                continue;
            }
            if (const auto erase = cheapest_erase(*estimates, erased, task.lines())) {
                // From the first line, the erase comes first either way; sent
                // as the first, it is the same, or shorter where the moves
                // after it need no hiding of the cursor.
                if (scroll || erase->row > 1) {
                    plans.add({scroll, erase->row, erase->background});
                }
                if (!scroll) {
                    plans.add({false, erase->row, erase->background, true});
                }
            }
        }
    }
    if (task.can_erase() && task.frame.cursor_visible &&
        task.terminal.settings.cursor_visible == true && draws_blanks(task)) {
        plans.add({.erase_every_blank_run = true});
    }
    return plans;
}

} // namespace mirl::platform
