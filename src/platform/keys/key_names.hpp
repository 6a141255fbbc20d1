// A name for every key, as mirlapp-keys shows it: "Ctrl-Left", "Alt-a",
// "'x'", "Enter".
#pragma once

#include "platform/keys/key.hpp"

#include <string>

namespace mirl::platform {

std::string describe(Key key);

} // namespace mirl::platform
