// ESC 7 and ESC 8 (DECSC, DECRC) save and restore the cursor around CSI r
// (DECSTBM), which homes it; CSI 0 m comes after ESC 8, which brings back the
// saved attributes too.
#include "platform/terminal/release_sequence.hpp"

namespace mirl::platform {

namespace {

constexpr std::string_view xterm = "\x1b"
                                   "7\x1b[r\x1b"
                                   "8\x1b[0m\x1b[?25h\x1b[0 q";
// The Linux console shows DECSCUSR's final byte as text; it has its own
// cursor-size reset.
constexpr std::string_view linux_console = "\x1b"
                                           "7\x1b[r\x1b"
                                           "8\x1b[0m\x1b[?25h\x1b[?0c";

} // namespace

std::string_view release_sequence(bool linux_cursor) {
    return linux_cursor ? linux_console : xterm;
}

} // namespace mirl::platform
