/*
 * Resetting takes the display over; from then on written output passes through the screen model
 * instead of going out plain.
 */
#include "console/console.hpp"

#include "console/run_time_error.hpp"

#include <chrono>

namespace mirl {

[[gnu::noinline]] void reset_display(Console& console) {
    // Not inlined, so the return address lies in the caller, which error 5 then reports.
    const CallSite call = call_site(__builtin_return_address(0));
    if (!console.display.reset()) {
        raise_run_time_error(5, call);
    }
    console.screen.reset();
    console.screen.record = &console.display;
    // Must precede the sync, which does nothing while this is false.
    console.display_taken = true;
    console.sync();
}

void pause(Console& console, int seconds) {
    console.show();
    const bool unlimited = seconds <= 0 || seconds >= 131072;
    console.keys.wait_for_new_key(unlimited ? platform::KeySource::no_limit
                                            : std::chrono::seconds{seconds});
}

void write_system_output(Console& console, std::string_view bytes) {
    if (!console.display_taken) {
        console.display.write_plain(bytes);
        return;
    }
    const int bells = console.screen.teletype_write(bytes);
    console.sync();
    // The sync alone leaves the text unshown until the next wait.
    if (bells > 0) {
        console.display.show_now();
    }
    for (int i = 0; i < bells; ++i) {
        console.display.beep();
    }
}

} // namespace mirl
