#include "platform/terminal/terminal_display.hpp"

#include "platform/streams/fd_writer.hpp"
#include "platform/terminal/plain_text.hpp"
#include "platform/terminal/release_sequence.hpp"
#include "platform/terminal/visible_frame.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

// 0x0 when the terminal does not say (some pseudo-terminals never get a size).
TerminalSize terminal_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {};
    }
    return {size.ws_col, size.ws_row};
}

std::string dimensions(int columns, int lines) {
    return std::to_string(columns) + 'x' + std::to_string(lines);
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

TerminalDisplay::TerminalDisplay(int fd, TerminalProfile profile, TerminalSize fallback)
    : fd_(fd), cursor_shapes_(profile.cursor_shapes), fallback_(fallback), renderer_(profile) {}

bool TerminalDisplay::reset() {
    update_size();
    frame_ = VideoFrame{};
    first_line_ = 1;
    drawn_ = true;
    if (too_small()) {
        std::string unsent;
        renderer_.reset(unsent);
        show_size_message();
        return true;
    }
    message_shown_ = false;
    renderer_.reset(buffer_);
    flush();
    return true;
}

void TerminalDisplay::present(const VideoFrame& frame) {
    frame_ = frame;
    const int first = first_shown_line(frame, size_.lines);
    const VideoFrame shown = visible_frame(frame, first, first_line_);
    first_line_ = first;
    if (message_shown_) {
        note(shown);
        return;
    }
    renderer_.present(shown, buffer_);
    flush();
}

void TerminalDisplay::beep() {
    write_all(fd_, "\a");
}

void TerminalDisplay::write_plain(std::string_view text) {
    write_all(fd_, printable(text, "\r\n"));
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
    // renderer takes that as shown, then draws it all again.
    first_line_ = first_shown_line(frame_, size_.lines);
    note(visible_frame(frame_, first_line_, first_line_));
    renderer_.repaint(buffer_);
    flush();
}

void TerminalDisplay::release() {
    renderer_.release(buffer_);
    flush();
}

std::string_view TerminalDisplay::release_bytes() const {
    return release_sequence(cursor_shapes_);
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
    TerminalSize size = terminal_size(fd_);
    if (size.columns <= 0 || size.lines <= 0) {
        size = fallback_;
    }
    renderer_.set_terminal_size(size.columns, size.lines);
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
    buffer_ += "\x1b[0m\x1b[r\x1b[H\x1b[2J";
    int row = 1;
    for (const std::string& line : size_message(size_)) {
        if (row > 1) {
            buffer_ += "\x1b[" + std::to_string(row) + 'H';
        }
        buffer_ += line;
        ++row;
    }
    buffer_ += "\x1b[?25h";
    flush();
    message_shown_ = true;
}

void TerminalDisplay::note(const VideoFrame& frame) {
    std::string unsent;
    renderer_.present(frame, unsent);
}

void TerminalDisplay::flush() {
    write_all(fd_, buffer_);
    buffer_.clear();
}

} // namespace mirl::platform
