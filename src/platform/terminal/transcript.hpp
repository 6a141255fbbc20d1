// The plain-text record of the screens, for output that is not a terminal
// that can be drawn on: each screen as it stood before it was cleared, and
// the last one at the end, as UTF-8 lines (trailing blanks removed, trailing
// empty lines dropped) followed by a line holding only a form feed. Lines
// that scroll off the top are written as they go, before the screen's own,
// so that at most one screen is ever held. The screen tells of each scroll
// and each clear as it happens (screen_record.hpp): many may come between
// two syncs.
//
// Where a person reads it as it comes (a dumb terminal, or the keyboard a
// terminal while the output is not), the record is live: each line is
// written once it is complete, and at every sync the line the cursor stands
// on so far, typed characters echoed and taken back with BS blank BS.
//
// TranscriptDisplay is the display that writes this record to its output.
#pragma once

#include "platform/system/streams.hpp"
#include "platform/terminal/display.hpp"
#include "platform/terminal/video_frame.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

class TextTranscript {
  public:
    // A terminal in raw mode needs "\r\n" to start the next line.
    explicit TextTranscript(std::string_view line_end = "\n", bool live = false)
        : line_end_(line_end), live_(live) {}

    // Notes the frame; appends what of the record is due.
    void present(const VideoFrame& frame, std::string& out);
    // Line 1 as it stood when it scrolled off the top: written at once,
    // unless it was already.
    void scroll_off(const FrameLine& line, std::string& out);
    // The screen as it stood when it was cleared: the rest of it is written.
    void clear(const VideoFrame& frame, std::string& out);
    // A display reset wipes the screen, as a clear does.
    void reset(std::string& out);
    // Appends the rest of the screen last presented, if not yet written.
    void finish(std::string& out);

  private:
    // The glyphs of a line, one string a cell.
    using Glyphs = std::vector<std::string>;

    // Writes the lines of `frame` not yet written and ends its page.
    void finish_screen(const VideoFrame& frame, std::string& out);
    // `line` is complete: what is not yet written of it goes out with its
    // line end, an empty one only once a line with text follows.
    void complete_line(const FrameLine& line, std::string& out);
    // Makes the written part of the open line read `glyphs`.
    void show_open_line(const Glyphs& glyphs, std::string& out);

    std::string line_end_;
    bool live_;
    VideoFrame last_;
    // Something was presented since the last clear: `last_` is the screen.
    bool pending_ = false;
    // The first line of the standing screen not yet complete, and what of
    // it is written already (live only).
    int open_row_ = 1;
    Glyphs open_line_;
    // Empty lines held back until a line with text follows them.
    int empty_lines_ = 0;
    // Something of the standing screen is written: its form feed is due.
    bool page_started_ = false;
};

// The screens written as plain text, for output that is not a terminal that
// can be drawn on.
class TranscriptDisplay : public Display {
  public:
    // `live`: a person reads the record as it is written (TextTranscript).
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
    bool output_lost() const override { return output_.failed(); }

  private:
    void flush();

    ScreenOutput output_;
    TextTranscript transcript_;
    std::string buffer_;
};

} // namespace mirl::platform
