// Names the program takes in any case: the built-in interpreter's commands
// and the names of character sets. The ASCII letters are compared without
// their case, whatever the locale; every other byte as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace mirl::platform {

inline bool same_letters(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace mirl::platform
