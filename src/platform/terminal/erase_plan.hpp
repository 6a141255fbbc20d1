// Whether erasing everything from a line down, then drawing what is not
// blank, is likely cheaper than drawing over what the terminal shows.
#pragma once

#include "platform/terminal/colour_mode.hpp"
#include "platform/terminal/shown_cells.hpp"
#include "platform/terminal/video_frame.hpp"

#include <optional>

namespace mirl::platform {

struct EraseBelow {
    int row = 1;
    int background = 0;
};

// The line and background of the cheapest such erase by a rough estimate of
// the bytes, or nothing when drawing over `shown` looks cheaper. Only the
// first `columns` and `lines` of the picture are drawn; `erases_blanks` says
// whether runs of blanks are erased rather than sent.
std::optional<EraseBelow> cheapest_erase(const ShownCells& shown, const VideoFrame& frame,
                                         ColourMode mode, int columns, int lines,
                                         bool erases_blanks);

} // namespace mirl::platform
