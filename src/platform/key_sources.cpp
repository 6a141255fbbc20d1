#include "platform/factories.hpp"
#include "platform/stream_key_source.hpp"
#include "platform/terminal_environment.hpp"

#include <cstdlib>
#include <unistd.h>

namespace mirl::platform {

std::unique_ptr<KeySource> make_key_source(int fd, TerminalModes& modes, SignalWatch* signals) {
    if (!modes.is_terminal() || isatty(fd) != 1) {
        return std::make_unique<StreamKeySource>(fd, signals);
    }
    modes.enter_raw();
    const char* term = std::getenv("TERM");
    const KeyDecoder::Options options{
        .erase_byte = modes.erase_byte(),
        .encoding = has_pc_font(term ? term : "") ? InputEncoding::cp437 : InputEncoding::utf8,
    };
    return std::make_unique<StreamKeySource>(fd, KeyDecoder(options), signals);
}

} // namespace mirl::platform
