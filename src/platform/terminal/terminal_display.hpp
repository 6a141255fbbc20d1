// The screen on a real terminal: the frame last presented is painted onto
// what the terminal shows (terminal_painter.hpp) when the program is about to
// wait (show_now), and the bytes written at once. Frames presented meanwhile
// are never sent: on a slow line nobody sees a screen that the next replaces
// at once.
//
// A terminal of 24 lines shows 24 of the picture's 25. Line 25 is blank on
// every screen of the program (or holds the function-key line), so lines 1
// to 24 are shown; but what a command or an ending writes may stand there,
// and then lines 2 to 25 are shown instead. The picture itself keeps its 25
// lines. A terminal smaller than 80x24 shows a message with both sizes in
// place of the picture until it has grown, and then the picture again in
// full.
#pragma once

#include "platform/system/streams.hpp"
#include "platform/terminal/display.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_state.hpp"

#include <string>
#include <vector>

namespace mirl::platform {

// The least a terminal must have: all 80 columns, and the 24 lines that
// every screen of the program uses.
inline constexpr int least_columns = frame_columns;
inline constexpr int least_lines = frame_lines - 1;

struct TerminalSize {
    int columns = 0; // 0: the terminal does not say
    int lines = 0;
    bool operator==(const TerminalSize&) const = default;
};

// What stands in place of the picture on a terminal of `size`, one string a
// line: the two sizes first ("70x20 < 80x24"), then the explanation wrapped
// at blanks, as many of its words as the terminal has room for. No line is
// wider than the terminal and the last leaves its last column free, so that
// nothing scrolls on a terminal that wraps as soon as that column is written.
std::vector<std::string> size_message(TerminalSize size);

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

// The scrolling from what the terminal shows to `next`, when `held` was
// presented after it and never shown: the scrolls of both where they moved
// the same lines, else the one since the last clear, or none. The painter
// takes it as a hint that it checks against what the terminal shows.
ScrollHint held_scroll(const VideoFrame& held, const VideoFrame& next);

class TerminalDisplay : public Display {
  public:
    // `fallback` is the size when the terminal tells none (the terminal
    // description's, or 0x0 for "it fits").
    TerminalDisplay(int fd, TerminalProfile profile, TerminalSize fallback = {});
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool reset() override;
    void present(const VideoFrame& frame) override;
    void show_now() override;
    void beep() override;
    void write_plain(std::string_view text) override;
    // The picture again in full; on a terminal too small, the size message.
    void repaint() override;
    // Shows the frame held; then nothing the second time, nor before the
    // terminal was drawn on.
    void release() override;
    void end_last_line() override;
    std::string_view release_bytes() const override;
    bool fits() override;
    bool output_lost() const override { return output_.failed(); }

  private:
    // Reads the size; true when it changed.
    bool update_size();
    bool too_small() const;
    void show_size_message();
    // The painting's bytes to be written, and what the terminal shows after them.
    void send(Painting painting);
    // Notes where the painter left the cursor.
    void note_painted_cursor();
    void flush();

    ScreenOutput output_;
    TerminalProfile profile_;
    TerminalSize fallback_;
    TerminalSize size_;
    TerminalState terminal_;
    // The picture as the console last presented it, its scrolling since the
    // last frame shown; whether it waits to be shown; and which of its lines
    // the terminal's first line showed.
    VideoFrame frame_;
    bool held_ = false;
    int first_line_ = 1;
    bool drawn_ = false;
    // Nothing was drawn since the terminal was last given back.
    bool released_ = true;
    // The size message stands in place of the picture.
    bool message_shown_ = false;
    // The cursor stands behind what was written last on its line.
    bool mid_line_ = false;
    std::string buffer_;
};

} // namespace mirl::platform
