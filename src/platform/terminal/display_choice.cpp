#include "platform/terminal/display_choice.hpp"

#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_profile.hpp"
#include "platform/terminal/transcript.hpp"

#include <unistd.h>

namespace mirl::platform {

std::unique_ptr<Display> make_display(int fd, const Environment& environment) {
    if (::isatty(fd) == 1 && can_draw(environment)) {
        const std::optional<TerminalDescription> known =
            read_terminal_description(*environment.term);
        const TerminalDescription description = known.value_or(TerminalDescription{});
        return std::make_unique<TerminalDisplay>(
            fd, choose_profile(environment, known),
            TerminalSize{description.columns, description.lines});
    }
    // A dumb terminal, or output to a pipe or a file while the keys come from
    // the keyboard: someone reads the record as they type.
    const bool live = ::isatty(fd) == 1 || ::isatty(STDIN_FILENO) == 1;
    return std::make_unique<TranscriptDisplay>(fd, live);
}

} // namespace mirl::platform
