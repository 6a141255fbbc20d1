/*
 * Weighs two ways to bring the terminal to a frame: drawing over what it shows, or erasing from
 * some line down and drawing on the blank. Both are priced by the same per-line estimate, so only
 * the difference between the totals matters. cheapest_erase tries each background the frame uses
 * with each starting line and keeps the lowest total.
 */
#include "platform/terminal/erase_plan.hpp"

#include <algorithm>

namespace mirl::platform {

namespace {

// About a byte a changed cell, a blank run at most an erase, and a move for
// each gap of more than a few cells.
int estimate(const ShownLine& shown, const std::array<ScreenCell, frame_columns>& cells,
             ColourMode mode, int columns, bool erases_blanks) {
    constexpr int move_cost = 5;
    int cost = 0;
    // Starts at a full move, as the cursor may be anywhere. If only columns 1 and 4 differ, the
    // line costs 5 + 1, then 2 + 1 for the short gap: 9.
    int gap = move_cost;
    int blanks = 0;
    for (int column = 1; column <= columns; ++column) {
        const ScreenCell& cell = cells[column - 1];
        if (looks_same(mode, shown[column - 1], cell)) {
            ++gap;
            continue;
        }
        cost += std::min(gap, move_cost);
        gap = 0;
        blanks = is_blank(cell) && erases_blanks ? blanks + 1 : 0;
        // The fifth and later blanks of a run are free, so 20 changed blanks cost 4 besides the
        // move.
        cost += blanks > 4 ? 0 : 1;
    }
    return cost;
}

std::array<bool, 8> backgrounds_in(const VideoFrame& frame) {
    std::array<bool, 8> used{};
    for (const auto& line : frame.cells) {
        for (const ScreenCell& cell : line) {
            used[static_cast<std::size_t>((cell.attribute >> 4) & 7)] = true;
        }
    }
    return used;
}

} // namespace

std::optional<EraseBelow> cheapest_erase(const ShownCells& shown, const VideoFrame& frame,
                                         ColourMode mode, int columns, int lines,
                                         bool erases_blanks) {
    std::array<int, frame_lines + 1> kept{}; // estimate of lines 1..n drawn over `shown`
    for (int row = 1; row <= lines; ++row) {
        kept[row] = kept[row - 1] +
                    estimate(shown[row - 1], frame.cells[row - 1], mode, columns, erases_blanks);
    }
    // ED and the move to its line cost about this much.
    constexpr int erase_cost = 8;
    std::optional<EraseBelow> best;
    int best_cost = kept[lines];
    // An erase costs at least erase_cost, so none could be cheaper.
    if (best_cost <= erase_cost) {
        return best;
    }
    const std::array<bool, 8> used = backgrounds_in(frame);
    for (int background = 0; background < 8; ++background) {
        if (!used[static_cast<std::size_t>(background)]) {
            continue;
        }
        ShownLine blank{};
        // Foreground 7 has no effect, because blanks are compared by background alone.
        blank.fill(ScreenCell{' ', static_cast<std::uint8_t>(background << 4 | 7)});
        int erased = erase_cost;
        for (int row = lines; row >= 1; --row) {
            erased += estimate(blank, frame.cells[row - 1], mode, columns, erases_blanks);
            // Strictly less, so on a tie drawing over wins, or else the erase found first.
            if (kept[row - 1] + erased < best_cost) {
                best_cost = kept[row - 1] + erased;
                best = EraseBelow{row, background};
            }
        }
    }
    return best;
}

} // namespace mirl::platform
