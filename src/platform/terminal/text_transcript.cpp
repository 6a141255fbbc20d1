#include "platform/terminal/text_transcript.hpp"

#include "platform/terminal/cp437.hpp"
#include "platform/terminal/glyph_mode.hpp"

#include <algorithm>

namespace mirl::platform {

namespace {

std::string line_text(const VideoFrame& frame, int row) {
    const auto& cells = frame.cells[row - 1];
    int length = frame_columns;
    while (length > 0 && cp437_glyph(cells[length - 1].character) == U' ') {
        --length;
    }
    std::string text;
    for (int column = 0; column < length; ++column) {
        append_utf8(text, cp437_glyph(cells[column].character));
    }
    return text;
}

} // namespace

void TextTranscript::present(const VideoFrame& frame, std::string& out) {
    if (has_frame_ && frame.clears != last_.clears) {
        write_screen(out);
    } else if (has_frame_ && frame.scroll.count > 0 && frame.scroll.top == 1) {
        const int gone = std::min(frame.scroll.count, frame.scroll.bottom);
        for (int row = 1; row <= gone; ++row) {
            scrolled_off_.push_back(line_text(last_, row));
        }
    }
    last_ = frame;
    has_frame_ = true;
    pending_ = true;
}

void TextTranscript::reset(std::string& out) {
    write_screen(out);
    has_frame_ = false;
}

void TextTranscript::finish(std::string& out) {
    write_screen(out);
}

void TextTranscript::write_screen(std::string& out) {
    if (!pending_) {
        return;
    }
    std::vector<std::string> lines = std::move(scrolled_off_);
    scrolled_off_.clear();
    for (int row = 1; row <= frame_lines; ++row) {
        lines.push_back(line_text(last_, row));
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    pending_ = false;
    // A screen that shows nothing is no page of the record.
    if (lines.empty()) {
        return;
    }
    for (const std::string& line : lines) {
        out += line;
        out += line_end_;
    }
    out += '\f';
    out += line_end_;
}

} // namespace mirl::platform
