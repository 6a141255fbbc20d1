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
    return std::make_unique<TranscriptDisplay>(fd);
}

} // namespace mirl::platform
