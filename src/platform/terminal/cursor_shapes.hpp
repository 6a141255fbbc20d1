// How a terminal is told the shape of its cursor, where it can be told at all.
#pragma once

#include <cstdint>

namespace mirl::platform {

enum class CursorShapes : std::uint8_t {
    decscusr,      // CSI Ps SP q
    linux_console, // CSI ? n c: the Linux console shows DECSCUSR's final byte as a character
    none,          // not known to take either: the cursor keeps the terminal's shape
};

} // namespace mirl::platform
