/*
 * Chooses how input bytes become keys: a decoder with the terminal's options when input is a
 * terminal, else the plain stream form.
 */
#include "platform/factories.hpp"
#include "platform/stream_key_source.hpp"
#include "platform/terminal_environment.hpp"

#include <cstdlib>
#include <unistd.h>

namespace mirl::platform {

KeyDecoder::Options terminal_key_options(const TerminalModes& modes) {
    const char* term = std::getenv("TERM");
    // getenv returns null when TERM is unset, so an empty name is passed instead.
    return {
        .erase_byte = modes.erase_byte(),
        .encoding = has_pc_font(term ? term : "") ? InputEncoding::cp437 : InputEncoding::utf8,
    };
}

std::unique_ptr<KeySource> make_key_source(int fd, TerminalModes& modes, SignalWatch* signals) {
    // Raw mode is entered only when both tests find a terminal.
    if (!modes.is_terminal() || isatty(fd) != 1) {
        return std::make_unique<StreamKeySource>(fd, signals);
    }
    modes.enter_raw();
    return std::make_unique<StreamKeySource>(fd, KeyDecoder(terminal_key_options(modes)), signals);
}

} // namespace mirl::platform
