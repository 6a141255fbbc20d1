// The screens written as plain text, for output that is not a terminal that
// can be drawn on.
#pragma once

#include "platform/terminal/display.hpp"
#include "platform/terminal/text_transcript.hpp"

#include <string>

namespace mirl::platform {

class TranscriptDisplay : public Display {
  public:
    // `live`: a person reads the record as it is written (text_transcript.hpp).
    TranscriptDisplay(int fd, bool live);
    TranscriptDisplay(const TranscriptDisplay&) = delete;
    TranscriptDisplay& operator=(const TranscriptDisplay&) = delete;

    // Held until the next present, which follows each piece of a command's
    // output.
    void note_scroll_off(const FrameLine& line) override;
    void note_clear(const VideoFrame& frame) override;
    bool reset() override;
    void present(const VideoFrame& frame) override;
    // A bell is a control code: the record stays plain text.
    void beep() override;
    void repaint() override;
    void write_plain(std::string_view text) override;
    void release() override;

  private:
    void flush();

    int fd_;
    TextTranscript transcript_;
    std::string buffer_;
};

} // namespace mirl::platform
