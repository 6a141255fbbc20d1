// Paints frames onto a terminal. A pure function of what the terminal shows
// (terminal_state.hpp), what it can do (TerminalProfile) and the frame: it
// returns the bytes that make the terminal show the frame, sending only what
// differs, and leaves in the state what the terminal shows after them.
// Nothing is written here; the display sends the bytes. Every sequence sent
// is in the table of terminal_sequences.hpp.
//
// Cost is bytes, and every choice is the one of fewer bytes: each cursor
// move (CUP; CR, LF, CUF or CUB; or glyphs the terminal shows already, sent
// again), each blank run (spaces, or an erase where that is
// shorter), each run of one glyph in one pen (the glyphs, or the glyph and a
// REP where the terminal repeats that glyph: inside tmux only one sent as a
// single byte), and the whole present: of the few ways of painting it
// (terminal_plans.hpp), each is painted in full and the shortest is sent.
//
// The erase operations (ED below, EL, ECH) and the blank lines a scroll
// brings take the current background only on terminals with background
// colour erase; elsewhere blanks are sent as spaces (a space and a REP where
// the terminal repeats), except without colours, where the default colours
// are the right ones. None of them is used where it would reach beyond the
// 80x25 picture.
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

// Makes the terminal show `frame`.
std::string paint(TerminalState& terminal, const VideoFrame& frame, const TerminalProfile& profile);

// Clears the terminal, then paints `frame` in full: the first drawing (of a
// blank frame: the 80x25 area light grey on black, cursor hidden at the top
// left), and every repaint.
std::string paint_afresh(TerminalState& terminal, const VideoFrame& frame,
                         const TerminalProfile& profile);

// The cursor visible in its default shape where the frame had it, scrolling
// region and attributes reset; the picture stays.
std::string_view release(TerminalState& terminal, const TerminalProfile& profile);

// The bytes of release(): fixed bytes that need no state, so that a crash
// handler sends the same.
std::string_view release_bytes(const TerminalProfile& profile);

} // namespace mirl::platform
