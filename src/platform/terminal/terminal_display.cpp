#include "platform/terminal/terminal_display.hpp"

#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"
#include "platform/terminal/terminal_painter.hpp"
#include "platform/terminal/terminal_sequences.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace mirl::platform {

namespace {

constexpr int window_bottom = frame_lines - 1;

// 0x0 when the terminal does not say (some pseudo-terminals never get a size).
// One that cannot say any more (EIO) has hung up.
TerminalSize terminal_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        if (errno == EIO) {
            throw_hang_up();
        }
        return {};
    }
    return {size.ws_col, size.ws_row};
}

std::string dimensions(int columns, int lines) {
    return std::to_string(columns) + 'x' + std::to_string(lines);
}

// How the picture's scrolling `hint` moved the terminal's lines when they
// show the picture from line 2 on, and from `previous_first_line` before.
ScrollHint shifted_scroll(const ScrollHint& hint, int previous_first_line) {
    if (previous_first_line == 2) {
        if (hint.count <= 0 || hint.top != 1) {
            return {};
        }
        const ScrollHint shifted{1, hint.bottom - 1, hint.count};
        return shifted.count < shifted.bottom ? shifted : ScrollHint{};
    }
    // The terminal's line r showed the picture's line r and now shows line
    // r + 1: one line more than the picture scrolled, over all 24 lines.
    if (hint.count > 0 && hint.top != 1) {
        return {};
    }
    const ScrollHint shifted{1, window_bottom, std::max(hint.count, 0) + 1};
    return shifted.count < shifted.bottom ? shifted : ScrollHint{};
}

// The words of `paragraphs` in at most `lines` lines of `width` columns, the
// last line a column short; each paragraph starts a line, a word wider than
// a line is split, and what finds no room is left out.
std::vector<std::string> wrap(const std::vector<std::string>& paragraphs, std::size_t width,
                              std::size_t lines) {
    std::vector<std::string> out;
    const auto room = [&] { return out.size() == lines ? width - 1 : width; };
    // False when no line with room is left.
    const auto new_line = [&] {
        if (out.size() == lines || (out.size() + 1 == lines && width == 1)) {
            return false;
        }
        out.emplace_back();
        return true;
    };
    for (const std::string& paragraph : paragraphs) {
        if (!new_line()) {
            return out;
        }
        std::string_view rest = paragraph;
        while (!rest.empty()) {
            const std::size_t blank = std::min(rest.find(' '), rest.size());
            std::string_view word = rest.substr(0, blank);
            rest.remove_prefix(std::min(blank + 1, rest.size()));
            if (!out.back().empty()) {
                if (out.back().size() + 1 + word.size() <= room()) {
                    out.back() += ' ';
                    out.back() += word;
                    continue;
                }
                if (!new_line()) {
                    return out;
                }
            }
            while (word.size() > room()) {
                out.back() += word.substr(0, room());
                word.remove_prefix(room());
                if (!new_line()) {
                    return out;
                }
            }
            out.back() += word;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> size_message(TerminalSize size) {
    const std::vector<std::string> paragraphs{
        dimensions(size.columns, size.lines) + " < " + dimensions(least_columns, least_lines),
        "mirlapp needs a window of at least " + std::to_string(least_columns) + " columns and " +
            std::to_string(least_lines) + " lines.",
        "Make the window larger, or press Ctrl-C to leave.",
    };
    return wrap(paragraphs, static_cast<std::size_t>(std::max(size.columns, 1)),
                static_cast<std::size_t>(std::max(size.lines, 1)));
}

bool bottom_line_needed(const VideoFrame& frame) {
    if (frame.cursor_row == frame_lines) {
        return true;
    }
    if (frame.key_line_on) {
        return false;
    }
    const auto& line = frame.cells[frame_lines - 1];
    return std::any_of(line.begin(), line.end(),
                       [](const ScreenCell& cell) { return !is_blank(cell); });
}

int first_shown_line(const VideoFrame& frame, int terminal_lines) {
    const bool short_terminal = terminal_lines > 0 && terminal_lines < frame_lines;
    return short_terminal && bottom_line_needed(frame) ? 2 : 1;
}

VideoFrame visible_frame(const VideoFrame& frame, int first_line, int previous_first_line) {
    if (first_line != 2) {
        VideoFrame shown = frame;
        if (previous_first_line == 2) {
            // Back from lines 2 to 25: after a clear, which draws anew anyway.
            shown.scroll = {};
        }
        return shown;
    }
    VideoFrame shown = frame;
    std::copy(frame.cells.begin() + 1, frame.cells.end(), shown.cells.begin());
    shown.cells[frame_lines - 1].fill(ScreenCell{});
    shown.cursor_row = std::max(1, frame.cursor_row - 1);
    shown.scroll = shifted_scroll(frame.scroll, previous_first_line);
    return shown;
}

ScrollHint held_scroll(const VideoFrame& held, const VideoFrame& next) {
    const ScrollHint& before = held.scroll;
    const ScrollHint& after = next.scroll;
    if (next.clears != held.clears || before.count == 0) {
        return after;
    }
    if (after.count == 0) {
        return before;
    }
    if (before.top != after.top || before.bottom != after.bottom) {
        return {};
    }
    return {after.top, after.bottom,
            std::min(before.count + after.count, after.bottom - after.top + 1)};
}

TerminalDisplay::TerminalDisplay(int fd, TerminalProfile profile, TerminalSize fallback)
    : output_(fd), profile_(profile), fallback_(fallback) {}

bool TerminalDisplay::reset() {
    update_size();
    frame_ = VideoFrame{};
    held_ = false;
    first_line_ = 1;
    drawn_ = true;
    released_ = false;
    if (too_small()) {
        show_size_message();
        return true;
    }
    message_shown_ = false;
    send(paint_afresh(terminal_, VideoFrame{}, profile_));
    note_painted_cursor();
    flush();
    return true;
}

void TerminalDisplay::present(const VideoFrame& frame) {
    const ScrollHint scroll = held_ ? held_scroll(frame_, frame) : frame.scroll;
    frame_ = frame;
    frame_.scroll = scroll;
    held_ = true;
}

void TerminalDisplay::show_now() {
    if (!held_) {
        return;
    }
    held_ = false;
    const int first = first_shown_line(frame_, size_.lines);
    const VideoFrame shown = visible_frame(frame_, first, first_line_);
    first_line_ = first;
    released_ = false;
    // Under the size message the frame waits for the repaint.
    if (message_shown_) {
        return;
    }
    send(paint(terminal_, shown, profile_));
    note_painted_cursor();
    flush();
}

void TerminalDisplay::beep() {
    output_.write(sequence::bell);
}

void TerminalDisplay::write_plain(std::string_view text) {
    const std::string shown = printable(text, "\r\n");
    if (!shown.empty()) {
        mid_line_ =
            shown.back() != sequence::carriage_return && shown.back() != sequence::line_feed;
    }
    output_.write(shown);
}

void TerminalDisplay::repaint() {
    const bool resized = update_size();
    if (too_small()) {
        if (resized || !message_shown_) {
            show_size_message();
        }
        return;
    }
    message_shown_ = false;
    if (!drawn_) {
        return;
    }
    // Which lines a terminal of this size shows may differ from before; the
    // picture is drawn again in full anyway.
    first_line_ = first_shown_line(frame_, size_.lines);
    VideoFrame shown = visible_frame(frame_, first_line_, first_line_);
    shown.scroll = {};
    held_ = false;
    released_ = false;
    send(paint_afresh(terminal_, shown, profile_));
    note_painted_cursor();
    flush();
}

void TerminalDisplay::release() {
    show_now();
    if (!released_) {
        send(platform::release(terminal_, profile_));
        released_ = true;
    }
    flush();
}

void TerminalDisplay::end_last_line() {
    if (mid_line_) {
        buffer_ += sequence::carriage_return;
        buffer_ += sequence::line_feed;
        mid_line_ = false;
    }
    flush();
}

std::string_view TerminalDisplay::release_bytes() const {
    return platform::release_bytes(profile_);
}

bool TerminalDisplay::fits() {
    const bool resized = update_size();
    if (!too_small()) {
        return true;
    }
    if (resized || !message_shown_) {
        show_size_message();
    }
    return false;
}

bool TerminalDisplay::update_size() {
    TerminalSize size = terminal_size(output_.fd());
    if (size.columns <= 0 || size.lines <= 0) {
        size = fallback_;
    }
    set_size(terminal_, size.columns, size.lines);
    const bool changed = size != size_;
    size_ = size;
    return changed;
}

bool TerminalDisplay::too_small() const {
    return size_.columns > 0 && size_.lines > 0 &&
           (size_.columns < least_columns || size_.lines < least_lines);
}

void TerminalDisplay::show_size_message() {
    // In the terminal's own colours, from the top left, the cursor after it.
    // Each line is placed with CUP: a line feed on the last line would scroll.
    buffer_ += sequence::size_message_start;
    const std::vector<std::string> lines = size_message(size_);
    int row = 1;
    for (const std::string& line : lines) {
        if (row > 1) {
            buffer_ += sequence::cup(row, 1);
        }
        buffer_ += line;
        ++row;
    }
    buffer_ += sequence::size_message_end;
    flush();
    message_shown_ = true;
    mid_line_ = !lines.empty() && !lines.back().empty();
}

void TerminalDisplay::note_painted_cursor() {
    const std::optional<Position>& cursor = terminal_.settings.cursor;
    mid_line_ = !cursor || cursor->column != 1;
}

void TerminalDisplay::send(Painting painting) {
    buffer_ += painting.bytes;
    terminal_ = painting.after;
}

void TerminalDisplay::flush() {
    output_.write(buffer_);
    buffer_.clear();
}

} // namespace mirl::platform
