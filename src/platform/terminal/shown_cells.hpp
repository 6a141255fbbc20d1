// What the cells of a terminal show, compared with the cells of a frame. A
// blank shows only its background, so blanks are alike by background alone.
#pragma once

#include "platform/terminal/colour_mode.hpp"
#include "platform/terminal/video_frame.hpp"

#include <array>
#include <optional>

namespace mirl::platform {

// What each cell shows; empty where that is not known.
using ShownLine = std::array<std::optional<ScreenCell>, frame_columns>;
using ShownCells = std::array<ShownLine, frame_lines>;

bool is_blank(const ScreenCell& cell);

// The background of a pen; the pen itself when it is default_pen or unknown_pen.
int background_of(int pen);

// The terminal's cell looks as `cell` asks in `mode`.
bool looks_same(ColourMode mode, const std::optional<ScreenCell>& shown, const ScreenCell& cell);

// Writing `cell` with `pen` shows it right.
bool pen_fits(ColourMode mode, int pen, const ScreenCell& cell);

} // namespace mirl::platform
