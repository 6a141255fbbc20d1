/*
 * Prepares text for output outside the picture: line_end picks the ending a descriptor needs, and
 * printable puts it in for each LF.
 */
#include "platform/terminal/plain_text.hpp"

#include <unistd.h>

namespace mirl::platform {

std::string_view line_end(int fd) {
    return ::isatty(fd) == 1 ? "\r\n" : "\n";
}

std::string printable(std::string_view text, std::string_view line_end) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += line_end;
        } else if (c >= ' ' && c <= '~') {
            out += c;
        }
    }
    return out;
}

} // namespace mirl::platform
