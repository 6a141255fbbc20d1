// Which lines of the 25-line picture a terminal of 24 lines shows. Line 25 is
// blank on every screen of the program (or holds the function-key line), so
// lines 1 to 24 are shown; but what a command or an ending writes may stand
// there, and then lines 2 to 25 are shown instead. The picture itself keeps
// its 25 lines.
#pragma once

#include "platform/terminal/video_frame.hpp"

namespace mirl::platform {

// Line 25 of `frame` must be seen: the cursor stands on it, or it holds
// something that is neither blank nor the function-key line.
bool bottom_line_needed(const VideoFrame& frame);

// The picture's line shown on the terminal's first line: 2 when a terminal
// of `terminal_lines` lines (0: not known) cannot show line 25 where it is
// and line 25 is needed, else 1.
int first_shown_line(const VideoFrame& frame, int terminal_lines);

// The frame whose lines 1 to 24 are the picture's lines from `first_line`
// on, the cursor with them. The scrolling is said in the terminal's lines:
// `previous_first_line`, the first line shown before, going from 1 to 2 is
// one line more of scrolling.
VideoFrame visible_frame(const VideoFrame& frame, int first_line, int previous_first_line);

} // namespace mirl::platform
