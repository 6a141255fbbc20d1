#include "console/start_up_wait.hpp"

#include "console/line_editor.hpp"
#include "console/run_time_error.hpp"

#include <chrono>
#include <optional>

namespace mirl {

namespace {

// How often the size is looked at again while the program waits for the
// window to grow; a resize repaints the message at once, through SIGWINCH.
constexpr std::chrono::milliseconds size_check_interval{100};

} // namespace

[[gnu::noinline]] bool wait_until_display_fits(Console& console) {
    while (!console.display.fits()) {
        console.keys.wait_for_new_key(size_check_interval);
        if (!console.console_is_terminal) {
            // Keys from a pipe wait for their answers; a Ctrl-Break (Ctrl-C
            // at the terminal that shows the output) stands behind them.
            const std::optional<platform::Key> next = console.keys.peek_key();
            if ((next && edit_action(*next) == EditAction::brk) ||
                console.keys.holds(platform::named(platform::KeyName::ctrl_break))) {
                return false;
            }
            // No key will ever come to answer with: the first answer would
            // end the program, so it ends now, before the file is touched.
            if (console.keys.at_end()) {
                raise_run_time_error(62, call_site(__builtin_return_address(0)));
            }
            continue;
        }
        while (const auto key = console.keys.peek_key()) {
            if (edit_action(*key) == EditAction::brk) {
                return false;
            }
            console.keys.read_key();
        }
    }
    return true;
}

} // namespace mirl
