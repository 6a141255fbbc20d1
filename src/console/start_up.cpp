#include "console/start_up.hpp"

#include "console/end_sequence.hpp"
#include "console/line_editor.hpp"
#include "platform/streams/standard_streams.hpp"

#include <chrono>

namespace mirl {

namespace {

// How often the size is looked at again while the program waits for the
// window to grow; a resize repaints the message at once, through SIGWINCH.
constexpr std::chrono::milliseconds size_check_interval{100};

// The display says that the terminal is too small and which size it needs;
// the program waits for it to grow. Ctrl-C or Ctrl-Break leaves, as a
// normal end, with nothing written. Typed keys are dropped: the user cannot
// see what they would answer. Keys from a pipe wait for their answers.
void wait_until_display_fits(Console& console) {
    while (!console.display.fits()) {
        console.keys.wait_for_new_key(size_check_interval);
        while (const auto key = console.keys.peek_key()) {
            if (edit_action(*key) == EditAction::brk) {
                end_program();
            }
            if (!console.console_is_terminal) {
                break;
            }
            console.keys.read_key();
        }
    }
}

} // namespace

void start_up_checks(Console& console) {
    console.console_is_terminal = platform::standard_streams_are_terminal();
    console.error_in_picture = platform::standard_error_is_output_terminal();
    wait_until_display_fits(console);
}

std::string start_up_failure_report(std::string_view message) {
    return "\r\n" + std::string(message) + "\r\n";
}

} // namespace mirl
