/*
 * Passes display calls on to a text transcript that appends to one shared buffer. Noted
 * scroll-offs and clears only add to that buffer; present, reset and release add their part and
 * then write it all out and empty it.
 */
#include "platform/terminal/transcript_display.hpp"

#include "platform/system/streams.hpp"

namespace mirl::platform {

TranscriptDisplay::TranscriptDisplay(int fd, bool live)
    : fd_(fd), transcript_(line_end(fd), live) {}

void TranscriptDisplay::note_scroll_off(const FrameLine& line) {
    transcript_.scroll_off(line, buffer_);
}

void TranscriptDisplay::note_clear(const VideoFrame& frame) {
    transcript_.clear(frame, buffer_);
}

bool TranscriptDisplay::reset() {
    transcript_.reset(buffer_);
    flush();
    return true;
}

void TranscriptDisplay::present(const VideoFrame& frame) {
    transcript_.present(frame, buffer_);
    flush();
}

void TranscriptDisplay::beep() {}

void TranscriptDisplay::repaint() {}

// Goes straight to the descriptor without passing through buffer_.
void TranscriptDisplay::write_plain(std::string_view text) {
    write_all(fd_, printable(text, line_end(fd_)));
}

void TranscriptDisplay::release() {
    transcript_.finish(buffer_);
    flush();
}

void TranscriptDisplay::flush() {
    if (!buffer_.empty()) {
        write_all(fd_, buffer_);
        buffer_.clear();
    }
}

} // namespace mirl::platform
