// The plain-text record of the screens, for output that is not a terminal:
// each screen as it stood before it was cleared, and the last one at the end,
// as UTF-8 lines followed by a line holding only a form feed. Lines that
// scrolled off the top while a screen stood come before the screen's lines.
#pragma once

#include "platform/terminal/video_frame.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

class TextTranscript {
  public:
    // A terminal in raw mode needs "\r\n" to start the next line.
    explicit TextTranscript(std::string_view line_end = "\n") : line_end_(line_end) {}

    // Notes the frame; appends the previous screen to `out` when this frame
    // was cleared since.
    void present(const VideoFrame& frame, std::string& out);
    // A display reset wipes the screen, as a clear does.
    void reset(std::string& out);
    // Appends the screen as it stands, if not yet written.
    void finish(std::string& out);

  private:
    void write_screen(std::string& out);

    std::string line_end_;
    VideoFrame last_;
    std::vector<std::string> scrolled_off_;
    bool has_frame_ = false;
    bool pending_ = false;
};

} // namespace mirl::platform
