// mirlapp-keys: shows the bytes that each key press sends and the key that
// mirlapp takes them for, so that a user can tell what a terminal sends.
//
// At a terminal it reads in the raw mode mirlapp uses and prints one line per
// key press until q, or Ctrl-C twice in a row:
//     1b 5b 31 3b 35 44  ->  Ctrl-Left
// A SIGINT from outside shows as the Ctrl-Break that mirlapp queues for it.
// The terminal's modes are given back on every way out, SIGTERM and SIGHUP
// included. With standard input not a terminal, its bytes are decoded as a
// terminal's would be, one line per key, until the input ends.
#include "platform/keys/key_presses.hpp"
#include "platform/keys/stream_key_source.hpp"
#include "platform/processes/posix_signal_watch.hpp"
#include "platform/streams/fd_writer.hpp"
#include "platform/terminal/terminal_owner.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace mirl::platform;
using Clock = std::chrono::steady_clock;

// Reads what is there; 0 at the end of the input or when the terminal hung up.
ssize_t read_some(std::array<char, 4096>& buffer) {
    ssize_t n = 0;
    do {
        n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : n;
}

std::string describe_options(const KeyDecoder::Options& options) {
    const char* term = std::getenv("TERM");
    char text[160];
    std::snprintf(text, sizeof text, "TERM %s; Backspace sends %02x; characters read as %s",
                  term ? term : "(unset)", static_cast<unsigned>(options.erase_byte),
                  options.encoding == InputEncoding::utf8 ? "UTF-8" : "code page 437");
    return text;
}

int report_piped_input(const KeyDecoder::Options& options) {
    KeyPressSplitter splitter(options);
    std::array<char, 4096> buffer;
    std::string out;
    for (ssize_t n; (n = read_some(buffer)) > 0;) {
        for (const KeyPress& press : splitter.feed({buffer.data(), static_cast<std::size_t>(n)})) {
            out += format_key_press(press) + "\n";
        }
        write_all(STDOUT_FILENO, out);
        out.clear();
    }
    for (const KeyPress& press : splitter.elapse(KeyDecoder::escape_wait)) {
        out += format_key_press(press) + "\n";
    }
    return write_all(STDOUT_FILENO, out) ? 0 : 1;
}

// Counts the presses that end the session: q, or Ctrl-C twice in a row.
class QuitKeys {
  public:
    bool quits(const KeyPress& press) {
        for (const Key& key : press.keys) {
            if (key == typed('q')) {
                return true;
            }
            ctrl_c_in_a_row_ = key == typed(3) ? ctrl_c_in_a_row_ + 1 : 0;
            if (ctrl_c_in_a_row_ == 2) {
                return true;
            }
        }
        return false;
    }

  private:
    int ctrl_c_in_a_row_ = 0;
};

int report_terminal_keys(TerminalOwner& terminal) {
    const KeyDecoder::Options options = terminal_key_options(terminal.modes());
    PosixSignalWatch watch(terminal.crash_restore(),
                           {
                               .resized = {},
                               .stopping = [&terminal] { terminal.give_back_for_stop(); },
                               .continued = [&terminal] { terminal.continued(); },
                               .terminating = [&terminal] { terminal.give_back(); },
                           });
    terminal.take();
    const auto say = [](const std::string& line) {
        return write_all(STDOUT_FILENO, line + "\r\n");
    };
    say("mirlapp-keys: press keys to see what they send and the key mirlapp reads.");
    say("q, or Ctrl-C twice, quits.");
    say(describe_options(options) + ".");

    KeyPressSplitter splitter(options);
    QuitKeys quit;
    Clock::time_point last_byte{};
    std::array<char, 4096> buffer;
    for (;;) {
        int timeout = -1;
        if (splitter.pending()) {
            const auto left = last_byte + KeyDecoder::escape_wait - Clock::now();
            timeout = std::max(
                0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        }
        std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {watch.wake_fd(), POLLIN, 0}}};
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        std::vector<KeyPress> presses;
        if (ready > 0 && fds[1].revents != 0) {
            for (int interrupts = watch.handle_pending(); interrupts > 0; --interrupts) {
                presses.push_back({"", {named(KeyName::ctrl_break)}});
            }
        }
        bool ended = false;
        if (ready > 0 && fds[0].revents != 0) {
            const ssize_t n = read_some(buffer);
            ended = n == 0;
            for (KeyPress& press : splitter.feed({buffer.data(), static_cast<std::size_t>(n)})) {
                presses.push_back(std::move(press));
            }
            last_byte = Clock::now();
        }
        const auto quiet =
            ended ? KeyDecoder::escape_wait
                  : std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte);
        for (KeyPress& press : splitter.elapse(quiet)) {
            presses.push_back(std::move(press));
        }
        for (const KeyPress& press : presses) {
            if (!say(format_key_press(press)) || quit.quits(press)) {
                ended = true;
                break;
            }
        }
        if (ended) {
            break;
        }
    }
    terminal.give_back();
    return 0;
}

} // namespace

int main() {
    TerminalOwner terminal(STDIN_FILENO, STDOUT_FILENO, nullptr);
    if (!terminal.modes().is_terminal()) {
        return report_piped_input(terminal_key_options(terminal.modes()));
    }
    return report_terminal_keys(terminal);
}
