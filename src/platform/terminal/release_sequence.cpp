// ESC 7 and ESC 8 (DECSC, DECRC) save and restore the cursor around CSI r
// (DECSTBM), which homes it; CSI 0 m comes after ESC 8, which brings back the
// saved attributes too.
#include "platform/terminal/release_sequence.hpp"

#include <array>

namespace mirl::platform {

namespace {

// By CursorShapes: DECSCUSR's default shape, the Linux console's own
// cursor-size reset, or no shape at all.
constexpr std::array<std::string_view, 3> by_shapes{
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[0m\x1b[?25h\x1b[0 q",
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[0m\x1b[?25h\x1b[?0c",
    "\x1b"
    "7\x1b[r\x1b"
    "8\x1b[0m\x1b[?25h",
};

} // namespace

std::string_view release_sequence(CursorShapes shapes) {
    return by_shapes[static_cast<std::size_t>(shapes)];
}

} // namespace mirl::platform
