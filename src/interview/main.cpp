#include "console/console.hpp"
#include "interview/header.hpp"
#include "platform/factories.hpp"

#include <unistd.h>

int main() {
    using namespace mirl;
    platform::TerminalModes modes(STDIN_FILENO);
    auto display = platform::make_display(STDOUT_FILENO);
    auto keys = platform::make_key_source(STDIN_FILENO, modes, nullptr);
    auto processes = platform::make_process_runner(modes);
    Console console{TextScreen{}, *display, *keys, *processes};
    reset_display(console);
    draw_header(console);
    console.sync();
    keys->read_key();
    display->release();
    return 0;
}
