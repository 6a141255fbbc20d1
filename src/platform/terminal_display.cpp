/*
 * Builds the display for an output descriptor: one that draws on a terminal, or one that keeps a
 * plain text record. Both work the same way: the renderer or transcript appends its output to the
 * display's own buffer, and flush hands that to the descriptor and empties it. Plain text and the
 * bell bypass the buffer. Destroying either display runs release first, so the closing output is
 * still written; the descriptor itself stays open.
 */
#include "platform/factories.hpp"
#include "platform/fd_writer.hpp"
#include "platform/terminal_environment.hpp"
#include "platform/terminal_renderer.hpp"
#include "platform/text_transcript.hpp"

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

// The keys may have put the terminal into raw mode, where a bare LF does not
// return the carriage.
std::string_view line_end(int fd) {
    return ::isatty(fd) == 1 ? "\r\n" : "\n";
}

// What a plain text may carry to the output: no byte of it acts as a
// control code there but the line ends.
std::string printable(std::string_view text, std::string_view line_end) {
    std::string out;
    for (const char c : text) {
        // With "\r\n" as the line end, "a\tb\n" becomes "ab\r\n". Bytes from 0x80 up are dropped
        // whether char is signed (negative, so below the space) or unsigned (above the tilde).
        if (c == '\n') {
            out += line_end;
        } else if (c >= ' ' && c <= '~') {
            out += c;
        }
    }
    return out;
}

// A size with a zero in it counts as unknown and passes. 80x25 passes as well, while 80x24 is
// refused for its one missing line.
bool too_small(TerminalSize size) {
    return size.columns > 0 && size.lines > 0 &&
           (size.columns < frame_columns || size.lines < frame_lines);
}

class TerminalDisplay : public Display {
  public:
    TerminalDisplay(int fd, TerminalProfile profile) : fd_(fd), renderer_(profile) {}
    // The members are still alive while this body runs, so the renderer can append its last output
    // and flush can send it.
    ~TerminalDisplay() override { release(); }
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    bool reset() override {
        const TerminalSize size = terminal_size(fd_);
        renderer_.set_terminal_size(size.columns, size.lines);
        if (too_small(size)) {
            // Nothing has been drawn yet when this is refused. The line end is chosen for standard
            // error, which may be redirected elsewhere than fd_.
            const std::string message = "mirlapp: the terminal is " + std::to_string(size.columns) +
                                        'x' + std::to_string(size.lines) + "; it needs at least " +
                                        std::to_string(frame_columns) + 'x' +
                                        std::to_string(frame_lines) +
                                        std::string(line_end(STDERR_FILENO));
            write_all(STDERR_FILENO, message);
            return false;
        }
        renderer_.reset(buffer_);
        flush();
        return true;
    }

    void present(const VideoFrame& frame) override {
        renderer_.present(frame, buffer_);
        flush();
    }

    void beep() override { write_all(fd_, "\a"); }

    // The fixed "\r\n" agrees with line_end, because make_display creates this class only for a
    // terminal.
    void write_plain(std::string_view text) override { write_all(fd_, printable(text, "\r\n")); }

    // A terminal that has become too small gets what fits of the picture.
    void repaint() override {
        // The size is asked for again because the window may have changed since the reset.
        const TerminalSize size = terminal_size(fd_);
        renderer_.set_terminal_size(size.columns, size.lines);
        renderer_.repaint(buffer_);
        flush();
    }

    void release() override {
        renderer_.release(buffer_);
        flush();
    }

  private:
    void flush() {
        write_all(fd_, buffer_);
        buffer_.clear();
    }

    int fd_;
    TerminalRenderer renderer_;
    std::string buffer_;
};

class TranscriptDisplay : public Display {
  public:
    explicit TranscriptDisplay(int fd) : fd_(fd), transcript_(line_end(fd)) {}
    ~TranscriptDisplay() override { release(); }
    TranscriptDisplay(const TranscriptDisplay&) = delete;
    TranscriptDisplay& operator=(const TranscriptDisplay&) = delete;

    bool reset() override {
        transcript_.reset(buffer_);
        flush();
        return true;
    }
    void present(const VideoFrame& frame) override {
        transcript_.present(frame, buffer_);
        flush();
    }
    // A bell is a control code: the record stays plain text.
    void beep() override {}
    void repaint() override {}
    void write_plain(std::string_view text) override {
        write_all(fd_, printable(text, line_end(fd_)));
    }
    void release() override {
        transcript_.finish(buffer_);
        flush();
    }

  private:
    void flush() {
        if (!buffer_.empty()) {
            write_all(fd_, buffer_);
            buffer_.clear();
        }
    }

    int fd_;
    TextTranscript transcript_;
    std::string buffer_;
};

} // namespace

std::unique_ptr<Display> make_display(int fd) {
    const TerminalEnvironment environment = read_terminal_environment();
    // Both conditions must hold: a terminal that cannot be drawn on gets the transcript too, then
    // with "\r\n" line ends.
    if (::isatty(fd) == 1 && can_draw(environment)) {
        return std::make_unique<TerminalDisplay>(fd, choose_profile(environment));
    }
    return std::make_unique<TranscriptDisplay>(fd);
}

} // namespace mirl::platform
