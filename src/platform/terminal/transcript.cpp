/*
 * Turns screen frames into running text: completed lines, the line still being typed, and a form
 * feed after each page that shows something. Scrolls and clears are handed over as they happen
 * and, like presents, add to one buffer, which present, reset or release writes out. open_row_
 * marks where the unwritten part of the standing screen begins, so a scroll must be told before
 * the frame that follows it, or lines would be repeated or lost. Without live mode a present only
 * stores its frame, and text comes from scrolls, clears, resets and the release.
 */
#include "platform/terminal/transcript.hpp"

#include "platform/system/streams.hpp"
#include "platform/terminal/cp437.hpp"
#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/terminal_state.hpp"

#include <algorithm>
#include <utility>

namespace mirl::platform {

namespace {

// The cells of `line` up to its last non-blank one, and at least the first
// `least` of them.
std::vector<std::string> line_glyphs(const FrameLine& line, int least = 0) {
    // With `least` 4, a line holding "ab" gives four glyphs, the last two blank; a blank line with
    // `least` 0 gives none.
    int length = frame_columns;
    while (length > least && is_blank(line[static_cast<std::size_t>(length - 1)])) {
        --length;
    }
    std::vector<std::string> glyphs;
    for (int column = 0; column < length; ++column) {
        std::string glyph;
        append_utf8(glyph, cp437_glyph(line[static_cast<std::size_t>(column)].character));
        glyphs.push_back(glyph);
    }
    return glyphs;
}

const FrameLine& line_of(const VideoFrame& frame, int row) {
    return frame.cells[static_cast<std::size_t>(row - 1)];
}

} // namespace

void TextTranscript::present(const VideoFrame& frame, std::string& out) {
    last_ = frame;
    pending_ = true;
    if (!live_) {
        return;
    }
    const int cursor_row = std::clamp(frame.cursor_row, 1, frame_lines);
    // Once the cursor has gone back above open_row_, neither this loop nor the check below writes
    // anything: completed lines stay as they went out.
    for (; open_row_ < cursor_row; ++open_row_) {
        complete_line(line_of(frame, open_row_), out);
    }
    if (cursor_row == open_row_) {
        const Glyphs glyphs = line_glyphs(line_of(frame, cursor_row), frame.cursor_column - 1);
        // Showing an empty line would release the held-back empty lines and start a page with no
        // text on it.
        if (!glyphs.empty()) {
            show_open_line(glyphs, out);
        }
    }
}

void TextTranscript::scroll_off(const FrameLine& line, std::string& out) {
    if (open_row_ == 1) {
        complete_line(line, out);
    } else {
        --open_row_;
    }
}

void TextTranscript::clear(const VideoFrame& frame, std::string& out) {
    finish_screen(frame, out);
    // Otherwise a later finish would write the cleared screen from last_ again.
    pending_ = false;
}

void TextTranscript::reset(std::string& out) {
    finish(out);
}

void TextTranscript::finish(std::string& out) {
    if (pending_) {
        finish_screen(last_, out);
        pending_ = false;
    }
}

void TextTranscript::finish_screen(const VideoFrame& frame, std::string& out) {
    for (int row = open_row_; row <= frame_lines; ++row) {
        complete_line(line_of(frame, row), out);
    }
    // A screen that shows nothing is no page of the record.
    if (page_started_) {
        out += '\f';
        out += line_end_;
    }
    open_row_ = 1;
    open_line_.clear();
    // Empty lines still held here had no text after them, so they are dropped with the page.
    empty_lines_ = 0;
    page_started_ = false;
}

void TextTranscript::complete_line(const FrameLine& line, std::string& out) {
    const Glyphs glyphs = line_glyphs(line);
    // An empty line whose text was already shown live takes the other branch, which blanks that
    // text out first.
    if (glyphs.empty() && open_line_.empty()) {
        ++empty_lines_;
    } else {
        show_open_line(glyphs, out);
        out += line_end_;
    }
    open_line_.clear();
}

void TextTranscript::show_open_line(const Glyphs& glyphs, std::string& out) {
    if (open_line_.empty()) {
        for (; empty_lines_ > 0; --empty_lines_) {
            out += line_end_;
        }
    }
    page_started_ = true;
    const auto [mine, theirs] =
        std::mismatch(open_line_.begin(), open_line_.end(), glyphs.begin(), glyphs.end());
    const auto kept = static_cast<std::size_t>(mine - open_line_.begin());
    // Blanks written beyond the new text stand as they are.
    const bool only_blanks_beyond =
        theirs == glyphs.end() &&
        std::all_of(mine, open_line_.end(), [](const std::string& g) { return g == " "; });
    if (only_blanks_beyond) {
        return;
    }
    // From "cats" to "car", two glyphs are kept: two BS, "r", then one blank and one BS to wipe
    // the "s" and stand after the "r".
    const std::size_t back = open_line_.size() - kept;
    out.append(back, '\b');
    for (auto glyph = theirs; glyph != glyphs.end(); ++glyph) {
        out += *glyph;
    }
    if (glyphs.size() < open_line_.size()) {
        const std::size_t rest = open_line_.size() - glyphs.size();
        out.append(rest, ' ');
        out.append(rest, '\b');
    }
    open_line_ = glyphs;
}

TranscriptDisplay::TranscriptDisplay(int fd, bool live)
    : output_(fd), transcript_(line_end(fd), live) {}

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

void TranscriptDisplay::write_plain(std::string_view text) {
    output_.write(printable(text, line_end(output_.fd())));
}

void TranscriptDisplay::release() {
    // Made on a copy: without memory for the last screen nothing of it counts
    // as written, and the release can be tried again.
    TextTranscript finished = transcript_;
    std::string out = buffer_;
    finished.finish(out);
    output_.write(out);
    transcript_ = std::move(finished);
    buffer_.clear();
}

void TranscriptDisplay::flush() {
    // A present that is not live adds nothing, so it often ends without a write.
    if (!buffer_.empty()) {
        output_.write(buffer_);
        buffer_.clear();
    }
}

} // namespace mirl::platform
