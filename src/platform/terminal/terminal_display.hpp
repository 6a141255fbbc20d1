// The screen drawn on a real terminal through the renderer.
#pragma once

#include "platform/terminal/display.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/terminal_renderer.hpp"

#include <string>

namespace mirl::platform {

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(int fd, TerminalProfile profile);
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool reset() override;
    void present(const VideoFrame& frame) override;
    void beep() override;
    void write_plain(std::string_view text) override;
    // A terminal that has become too small gets what fits of the picture.
    void repaint() override;
    void release() override;
    std::string_view release_bytes() const override;

  private:
    void flush();

    int fd_;
    bool linux_cursor_;
    TerminalRenderer renderer_;
    std::string buffer_;
};

} // namespace mirl::platform
