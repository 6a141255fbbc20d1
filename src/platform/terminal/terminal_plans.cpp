#include "platform/terminal/terminal_plans.hpp"

#include <cstdint>
#include <cstring>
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

// The first line that does not show the frame's cells already; 0 for none.
int first_changed(const Task& task) {
    for (int row = 1; row <= task.lines(); ++row) {
        if (!task.shown_unchanged[static_cast<std::size_t>(row - 1)]) {
            return row;
        }
    }
    return 0;
}

// The background most lines from `row` down end in: the one an erase from
// there leaves right most often.
int erase_background(const Task& task, int row) {
    std::array<int, 8> ends{};
    int most = (task.cells(row)[task.columns() - 1].attribute >> 4) & 7;
    for (int r = row; r <= task.lines(); ++r) {
        const int background = (task.cells(r)[task.columns() - 1].attribute >> 4) & 7;
        if (++ends[static_cast<std::size_t>(background)] > ends[static_cast<std::size_t>(most)]) {
            most = background;
        }
    }
    return most;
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
        // From the first line that changes, or the one after it where that
        // line keeps more of what it shows; and sent first from where the
        // cursor stands.
        if (const int row = first_changed(task)) {
            plans.add({false, row, erase_background(task, row)});
            if (row < task.lines()) {
                plans.add({false, row + 1, erase_background(task, row + 1)});
            }
        }
        if (const auto& cursor = task.terminal.settings.cursor) {
            plans.add({false, cursor->row, erase_background(task, cursor->row), true});
        }
    }
    return plans;
}

} // namespace mirl::platform
