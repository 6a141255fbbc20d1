#include "console/console.hpp"

#include "console/run_time_error.hpp"

#include <chrono>

namespace mirl {

void reset_display(Console& console) {
    if (!console.display.reset()) {
        raise_run_time_error(5);
    }
    console.screen.reset();
    console.display_taken = true;
    console.sync();
}

void pause(Console& console, int seconds) {
    console.sync();
    using std::chrono::milliseconds;
    const bool unlimited = seconds <= 0 || seconds >= 131072;
    // Without a limit only a key ends the pause; a day stands in for "forever".
    const milliseconds limit =
        unlimited ? milliseconds{24 * 3600 * 1000} : milliseconds{1000LL * seconds};
    console.keys.wait_for_new_key(limit);
}

} // namespace mirl
