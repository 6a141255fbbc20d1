#include "platform/terminal/terminal_display.hpp"

#include "platform/streams/fd_writer.hpp"
#include "platform/terminal/plain_text.hpp"
#include "platform/terminal/release_sequence.hpp"

#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace mirl::platform {

namespace {

struct TerminalSize {
    int columns = 0;
    int lines = 0;
};

// 0x0 when the terminal does not say (some pseudo-terminals never get a size).
TerminalSize terminal_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0) {
        return {};
    }
    return {size.ws_col, size.ws_row};
}

bool too_small(TerminalSize size) {
    return size.columns > 0 && size.lines > 0 &&
           (size.columns < frame_columns || size.lines < frame_lines);
}

} // namespace

TerminalDisplay::TerminalDisplay(int fd, TerminalProfile profile)
    : fd_(fd), linux_cursor_(profile.linux_cursor), renderer_(profile) {}

bool TerminalDisplay::reset() {
    const TerminalSize size = terminal_size(fd_);
    renderer_.set_terminal_size(size.columns, size.lines);
    if (too_small(size)) {
        const std::string message =
            "mirlapp: the terminal is " + std::to_string(size.columns) + 'x' +
            std::to_string(size.lines) + "; it needs at least " + std::to_string(frame_columns) +
            'x' + std::to_string(frame_lines) + std::string(line_end(STDERR_FILENO));
        write_all(STDERR_FILENO, message);
        return false;
    }
    renderer_.reset(buffer_);
    flush();
    return true;
}

void TerminalDisplay::present(const VideoFrame& frame) {
    renderer_.present(frame, buffer_);
    flush();
}

void TerminalDisplay::beep() {
    write_all(fd_, "\a");
}

void TerminalDisplay::write_plain(std::string_view text) {
    write_all(fd_, printable(text, "\r\n"));
}

void TerminalDisplay::repaint() {
    const TerminalSize size = terminal_size(fd_);
    renderer_.set_terminal_size(size.columns, size.lines);
    renderer_.repaint(buffer_);
    flush();
}

void TerminalDisplay::release() {
    renderer_.release(buffer_);
    flush();
}

std::string_view TerminalDisplay::release_bytes() const {
    return release_sequence(linux_cursor_);
}

void TerminalDisplay::flush() {
    write_all(fd_, buffer_);
    buffer_.clear();
}

} // namespace mirl::platform
