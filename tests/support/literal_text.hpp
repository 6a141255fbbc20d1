// A line of bytes as C++ source would write it, so that a failing case of a
// table is easy to find: "a\x09b".
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace mirl::test {

inline std::string shown(std::string_view line) {
    std::string text = "\"";
    for (const char c : line) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code > 126 || c == '"' || c == '\\') {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02x", code);
            text += escape.data();
        } else {
            text += c;
        }
    }
    return text + "\"";
}

} // namespace mirl::test
