/*
 * Decides whether a cell needs drawing and whether the current pen can draw it, comparing pens
 * rather than raw attributes so that differences the mode cannot show are ignored.
 */
#include "platform/terminal/shown_cells.hpp"

namespace mirl::platform {

bool is_blank(const ScreenCell& cell) {
    return cell.character == ' ';
}

int background_of(int pen) {
    // Shifting and masking -1 or -2 would give 7, a real background.
    return pen < 0 ? pen : (pen >> 4) & 7;
}

bool looks_same(ColourMode mode, const std::optional<ScreenCell>& shown, const ScreenCell& cell) {
    if (!shown) {
        return false;
    }
    const int have = pen_for(mode, shown->attribute);
    const int want = pen_for(mode, cell.attribute);
    if (is_blank(*shown) && is_blank(cell)) {
        return background_of(have) == background_of(want);
    }
    return shown->character == cell.character && have == want;
}

bool pen_fits(ColourMode mode, int pen, const ScreenCell& cell) {
    const int want = pen_for(mode, cell.attribute);
    return pen == want ||
           (is_blank(cell) && pen != unknown_pen && background_of(pen) == background_of(want));
}

} // namespace mirl::platform
