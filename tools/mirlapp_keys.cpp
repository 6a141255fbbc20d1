// mirlapp-keys: shows the bytes that each key press sends and the key that
// mirlapp takes them for, so that a user can tell what a terminal sends.
//
// At a terminal it reads in the raw mode mirlapp uses and prints one line per
// key press until q, or Ctrl-C twice in a row:
//     1b 5b 31 3b 35 44  ->  Ctrl-Left
// A SIGINT from outside shows as the Ctrl-Break that mirlapp queues for it.
// The terminal's modes are given back on every way out, SIGTERM and SIGHUP
// included. With standard input not a terminal, its bytes are decoded as a
// terminal's would be, one line per key, until the input ends. It takes no
// arguments but --help and --version, as mirlapp.
#include "platform/keys/key_decoder.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/system/environment.hpp"
#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"
#include "platform/terminal/terminal_session.hpp"

#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace mirl::platform;

constexpr std::string_view help_text =
    "Usage: mirlapp-keys [--help | --version]\n"
    "Shows the bytes that each key press sends and the key that mirlapp reads\n"
    "for them, one line a key press.\n"
    "\n"
    "At a terminal it reads keys until q, or Ctrl-C twice in a row; with\n"
    "standard input a pipe or a file, it decodes the bytes until they end.\n"
    "\n"
    "  --help      print this text and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Exit status: 0 when it ended, 1 when its output could not be written, 2 for\n"
    "a bad argument. See mirlapp-keys(1).\n";

std::string describe_options(const KeyDecoder::Options& options, const Environment& environment) {
    char text[160];
    std::snprintf(text, sizeof text, "TERM %s; Backspace sends %02x; characters read as %s",
                  environment.term.value_or("(unset)").c_str(),
                  static_cast<unsigned>(options.erase_byte),
                  options.encoding == InputEncoding::utf8 ? "UTF-8" : "code page 437");
    return text;
}

constexpr std::string_view program_name = "mirlapp-keys";

// The output could not be written, for the reason errno holds: said on
// standard error, and a failure.
int output_failed() {
    write_output_failure(program_name);
    return 1;
}

int report_piped_input(const KeyDecoder::Options& options) {
    StreamKeySource keys(STDIN_FILENO, KeyDecoder(options), nullptr);
    std::string out;
    while (const auto press = keys.read_key_press()) {
        out += format_key_press(*press) + "\n";
        // What has come is written before the next wait for input.
        if (!keys.peek_key()) {
            if (!write_all(STDOUT_FILENO, out)) {
                return output_failed();
            }
            out.clear();
        }
    }
    return 0;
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

// The banner, then a line for each key press until q, or Ctrl-C twice in a
// row. Returns the exit status.
int show_key_presses(const KeyDecoder::Options& options, const Environment& environment,
                     PosixSignalWatch& watch, TerminalOwner& terminal) {
    const auto say = [](const std::string& line) {
        return write_all(STDOUT_FILENO, line + "\r\n");
    };
    if (!say("mirlapp-keys: press keys to see what they send and the key mirlapp reads.") ||
        !say("q, or Ctrl-C twice, quits.") || !say(describe_options(options, environment) + ".")) {
        return output_failed();
    }
    StreamKeySource keys(STDIN_FILENO, KeyDecoder(options), &watch, &terminal);
    QuitKeys quit;
    while (const auto press = keys.read_key_press()) {
        if (!say(format_key_press(*press))) {
            return output_failed();
        }
        if (quit.quits(*press)) {
            break;
        }
    }
    return 0;
}

int report_terminal_keys(TerminalOwner& terminal, const Environment& environment) {
    const KeyDecoder::Options options = terminal_key_options(terminal.modes(), environment);
    PosixSignalWatch watch(terminal.crash_restore(),
                           {
                               .resized = {},
                               .stopping = [&terminal] { terminal.give_back_for_stop(); },
                               .continued = [&terminal] { terminal.continued(); },
                           });
    terminal.take();
    const int status = show_key_presses(options, environment, watch, terminal);
    terminal.give_back();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before the terminal is touched.
    const CommandLine command_line =
        read_command_line(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0),
                          {.name = program_name, .help = help_text});
    if (command_line.action != CommandLineAction::run) {
        return answer_command_line(command_line);
    }
    const Environment environment = read_environment();
    TerminalOwner terminal(STDIN_FILENO, STDOUT_FILENO, nullptr);
    if (!terminal.modes().is_terminal()) {
        return report_piped_input(terminal_key_options(terminal.modes(), environment));
    }
    try {
        return report_terminal_keys(terminal, environment);
    } catch (const TerminationSignal& termination) {
        terminal.give_back_at_once(std::chrono::milliseconds{200});
        die_of(termination.signal);
    }
}
