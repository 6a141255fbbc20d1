/*
 * Sends bytes plainly until the display is taken, then through the screen model, synced before the
 * bells ring.
 */
#include "console/system_output.hpp"

namespace mirl {

void write_system_output(Console& console, std::string_view bytes) {
    if (!console.display_taken) {
        console.display.write_plain(bytes);
        return;
    }
    const int bells = console.screen.teletype_write(bytes);
    console.sync();
    for (int i = 0; i < bells; ++i) {
        console.display.beep();
    }
}

} // namespace mirl
