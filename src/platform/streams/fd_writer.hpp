// Getting a whole buffer out to a file descriptor.
#pragma once

#include <string_view>

namespace mirl::platform {

// Writes every byte of `bytes`, through partial writes, interrupted calls and
// a full non-blocking descriptor. False when the output is gone.
bool write_all(int fd, std::string_view bytes);

} // namespace mirl::platform
