#include "platform/terminal/display.hpp"

#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_environment.hpp"
#include "platform/terminal/transcript_display.hpp"

#include <unistd.h>

namespace mirl::platform {

std::unique_ptr<Display> make_display(int fd) {
    const TerminalEnvironment environment = read_terminal_environment();
    if (::isatty(fd) == 1 && can_draw(environment)) {
        const TerminalDescription description =
            environment.description.value_or(TerminalDescription{});
        return std::make_unique<TerminalDisplay>(
            fd, choose_profile(environment), TerminalSize{description.columns, description.lines});
    }
    // A dumb terminal, or output to a pipe or a file while the keys come from
    // the keyboard: someone reads the record as they type.
    const bool live = ::isatty(fd) == 1 || ::isatty(STDIN_FILENO) == 1;
    return std::make_unique<TranscriptDisplay>(fd, live);
}

} // namespace mirl::platform
