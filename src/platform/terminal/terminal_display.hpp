// The screen drawn on a real terminal through the renderer. A terminal of 24
// lines shows 24 of the picture's 25 (visible_frame.hpp); one smaller than
// 80x24 shows a message with both sizes in place of the picture until it
// has grown, and then the picture again in full.
#pragma once

#include "platform/terminal/display.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/terminal_renderer.hpp"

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

class TerminalDisplay : public Display {
  public:
    // `fallback` is the size when the terminal tells none (the terminal
    // description's, or 0x0 for "it fits").
    TerminalDisplay(int fd, TerminalProfile profile, TerminalSize fallback = {});
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool reset() override;
    void present(const VideoFrame& frame) override;
    void beep() override;
    void write_plain(std::string_view text) override;
    // The picture again in full; on a terminal too small, the size message.
    void repaint() override;
    void release() override;
    std::string_view release_bytes() const override;
    bool fits() override;

  private:
    // Reads the size; true when it changed.
    bool update_size();
    bool too_small() const;
    void show_size_message();
    // Makes the renderer take `frame` as shown without sending anything.
    void note(const VideoFrame& frame);
    void flush();

    int fd_;
    CursorShapes cursor_shapes_;
    TerminalSize fallback_;
    TerminalRenderer renderer_;
    TerminalSize size_;
    // The picture as the console last presented it, and which of its lines
    // the terminal's first line showed.
    VideoFrame frame_;
    int first_line_ = 1;
    bool drawn_ = false;
    // The size message stands in place of the picture.
    bool message_shown_ = false;
    std::string buffer_;
};

} // namespace mirl::platform
