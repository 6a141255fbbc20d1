// Paints frames onto a terminal. A pure function of what the terminal shows
// (terminal_state.hpp), what it can do (TerminalProfile) and the frame: it
// returns the bytes that make the terminal show the frame, sending only what
// differs, and what the terminal shows after them. Nothing is written here;
// the display sends the bytes. Every sequence sent is in the table of
// terminal_sequences.hpp.
//
// Cost is bytes, and every choice is the one of fewer bytes, each weighed by
// the size of what it sends: each cursor move (CUP; CR, LF, CUF or CUB; or
// glyphs the terminal shows already, sent again), each blank run (spaces, or
// an erase where that is shorter), each run of one glyph in one pen (the
// glyphs, or the glyph and a REP where the terminal repeats that glyph:
// inside tmux only one sent as a single byte), each line where the terminal
// inserts and deletes characters (drawn over what it shows, or over that
// moved sideways first by an ICH or a DCH at its first changed cell, as an
// edit inside an answer moves the rest of each of its lines), and the
// whole present. Of these ways of painting it,
// each is painted in this order until it cannot win, and the first of the shortest is sent:
//   - the differences drawn over what the terminal shows;
//   - a terminal scroll first (the frame's ScrollHint), then the differences;
//   - the differences after everything from the first changed line down is
//     erased (ED), or from the line after it, which may keep more of what
//     it shows;
//   - that erase sent first from the line where the cursor stands, the lines
//     above drawn after it: the moves around it may need no hiding of the
//     cursor.
// Each erase is in the background most of the lines it reaches end in.
//
// The erase operations (ED below, EL, ECH) and the blank lines a scroll
// brings take the current background only on terminals with background
// colour erase; elsewhere blanks are sent as spaces (a space and a REP where
// the terminal repeats), except without colours, where the default colours
// are the right ones. The blanks that ICH and DCH open are drawn, but for a
// delete's at the end of a line that the erase leaves right. None of them
// is used where it would reach beyond the 80x25 picture.
//
// Glyphs are sent as UTF-8, as code page 437 bytes or as ASCII, never as a
// control code. The terminal's autowrap is never used: after a glyph in the
// last column the cursor position counts as unknown and the next output
// starts with a CUP. The cursor is hidden while a redraw long enough to be
// seen moves it; a short one, and a plain append at the cursor, leave it
// showing. The blink bit of the attribute is not shown.
#pragma once

#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_state.hpp"
#include "platform/terminal/video_frame.hpp"

#include <string>
#include <string_view>

namespace mirl::platform {

// The bytes to send, and what the terminal shows once it has them.
struct Painting {
    std::string bytes;
    TerminalState after;
};

// Makes the terminal that shows `before` show `frame`.
Painting paint(const TerminalState& before, const VideoFrame& frame,
               const TerminalProfile& profile);

// Clears the terminal, then paints `frame` in full: the first drawing (of a
// blank frame: the 80x25 area light grey on black, cursor hidden at the top
// left), and every repaint.
Painting paint_afresh(const TerminalState& before, const VideoFrame& frame,
                      const TerminalProfile& profile);

// The cursor visible in its default shape where the frame had it, scrolling
// region and attributes reset; the picture stays.
Painting release(const TerminalState& before, const TerminalProfile& profile);

// The bytes of release(): fixed bytes that need no state, so that a crash
// handler sends the same.
std::string_view release_bytes(const TerminalProfile& profile);

} // namespace mirl::platform
