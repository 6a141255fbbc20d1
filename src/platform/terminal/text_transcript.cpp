#include "platform/terminal/text_transcript.hpp"

#include "platform/terminal/cp437.hpp"
#include "platform/terminal/glyph_mode.hpp"

#include <algorithm>

namespace mirl::platform {

namespace {

// Judged by the glyph, not the code, so any code drawn as a space counts as blank.
bool blank(const ScreenCell& cell) {
    return cp437_glyph(cell.character) == U' ';
}

// The cells of line `row` up to its last non-blank one, and at least the
// first `least` of them.
std::vector<std::string> line_glyphs(const VideoFrame& frame, int row, int least = 0) {
    const auto& cells = frame.cells[static_cast<std::size_t>(row - 1)];
    int length = frame_columns;
    // `least` keeps blanks the cursor has passed: with "A>" and the cursor in column 4, three
    // cells remain, the last a space.
    while (length > least && blank(cells[static_cast<std::size_t>(length - 1)])) {
        --length;
    }
    std::vector<std::string> glyphs;
    for (int column = 0; column < length; ++column) {
        std::string glyph;
        append_utf8(glyph, cp437_glyph(cells[static_cast<std::size_t>(column)].character));
        glyphs.push_back(glyph);
    }
    return glyphs;
}

} // namespace

void TextTranscript::present(const VideoFrame& frame, std::string& out) {
    if (has_frame_ && frame.clears != last_.clears) {
        finish_screen(out);
    } else if (has_frame_ && frame.scroll.count > 0 && frame.scroll.top == 1) {
        // The lines that left are still in last_, so this must come before last_ is replaced. With
        // open_row_ 1 and 2 lines gone, rows 1 and 2 are completed and open_row_ goes to 3, then
        // back to 1. With open_row_ 3 they were complete already, and it only moves to 1.
        const int gone = std::min(frame.scroll.count, frame.scroll.bottom);
        for (int row = open_row_; row <= gone; ++row) {
            complete_line(last_, row, out);
        }
        open_row_ = std::max(1, open_row_ - gone);
    }
    last_ = frame;
    has_frame_ = true;
    pending_ = true;
    if (!live_) {
        return;
    }
    const int cursor_row = std::clamp(frame.cursor_row, 1, frame_lines);
    for (int row = open_row_; row < cursor_row; ++row) {
        complete_line(frame, row, out);
    }
    if (cursor_row == open_row_) {
        const Glyphs glyphs = line_glyphs(frame, cursor_row, frame.cursor_column - 1);
        if (!glyphs.empty()) {
            show_open_line(glyphs, out);
        }
    }
}

void TextTranscript::reset(std::string& out) {
    finish_screen(out);
    // The next frame is then not compared with the one before the reset, whose clears and scroll
    // say nothing about it.
    has_frame_ = false;
}

void TextTranscript::finish(std::string& out) {
    finish_screen(out);
}

void TextTranscript::finish_screen(std::string& out) {
    if (!pending_) {
        return;
    }
    for (int row = open_row_; row <= frame_lines; ++row) {
        complete_line(last_, row, out);
    }
    // A screen that shows nothing is no page of the record.
    if (page_started_) {
        out += '\f';
        out += line_end_;
    }
    pending_ = false;
    open_row_ = 1;
    open_line_.clear();
    // Empty lines still held back here are the trailing ones, and are dropped.
    empty_lines_ = 0;
    page_started_ = false;
}

void TextTranscript::complete_line(const VideoFrame& frame, int row, std::string& out) {
    const Glyphs glyphs = line_glyphs(frame, row);
    if (glyphs.empty() && open_line_.empty()) {
        ++empty_lines_;
    } else {
        show_open_line(glyphs, out);
        out += line_end_;
    }
    open_line_.clear();
    open_row_ = row + 1;
}

void TextTranscript::show_open_line(const Glyphs& glyphs, std::string& out) {
    if (open_line_.empty()) {
        for (; empty_lines_ > 0; --empty_lines_) {
            out += line_end_;
        }
    }
    page_started_ = true;
    // Only what follows the common start is rewritten. From "abc" to "abd", one BS and "d" go out.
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
    const std::size_t back = open_line_.size() - kept;
    out.append(back, '\b');
    for (auto glyph = theirs; glyph != glyphs.end(); ++glyph) {
        out += *glyph;
    }
    // A shorter text leaves old glyphs behind, which are blanked and stepped back over: "abc" to
    // "ab" gives BS, blank, BS.
    if (glyphs.size() < open_line_.size()) {
        const std::size_t rest = open_line_.size() - glyphs.size();
        out.append(rest, ' ');
        out.append(rest, '\b');
    }
    open_line_ = glyphs;
}

} // namespace mirl::platform
