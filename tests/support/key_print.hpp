// Keys in test failure messages by their names ("Ctrl-Left", "'a'").
#pragma once

#include "platform/keys/key.hpp"

#include <ostream>

namespace mirl::platform {

inline void PrintTo(const Key& key, std::ostream* os) {
    *os << describe(key);
}

} // namespace mirl::platform
