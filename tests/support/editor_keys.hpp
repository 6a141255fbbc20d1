// The keys the editor tests press, by their PC names.
#pragma once

#include "console/line_editor.hpp"
#include "platform/keys/key.hpp"

#include <ostream>
#include <string>

namespace mirl::test::keys {

using platform::KeyName;
using platform::named;
using platform::typed;

// typed() takes a character code, so keys with a control code are built from it: 13 is carriage
// return, 8 backspace, 9 tab and 27 escape.
inline constexpr platform::Key enter = typed(13);
inline constexpr platform::Key backspace = typed(8);
inline constexpr platform::Key tab = typed(9);
inline constexpr platform::Key esc = typed(27);
// A control letter's code is its place in the alphabet: C is 3, T is 20.
inline constexpr platform::Key ctrl_c = typed(3);
inline constexpr platform::Key ctrl_t = typed(20);
inline constexpr platform::Key left = named(KeyName::left);
inline constexpr platform::Key right = named(KeyName::right);
inline constexpr platform::Key home = named(KeyName::home);
inline constexpr platform::Key end = named(KeyName::end);
inline constexpr platform::Key ins = named(KeyName::insert);
inline constexpr platform::Key del = named(KeyName::del);
inline constexpr platform::Key up = named(KeyName::up);
inline constexpr platform::Key ctrl_left = named(KeyName::left, platform::ctrl);
inline constexpr platform::Key ctrl_right = named(KeyName::right, platform::ctrl);
inline constexpr platform::Key ctrl_end = named(KeyName::end, platform::ctrl);

// A screen line's characters without its trailing blanks.
inline std::string trimmed(std::string text) {
    // For "ab  " the last non-blank is at 1, so erasing starts at 2. With nothing but blanks the
    // search gives npos, and npos + 1 wraps to 0, which empties the string.
    return text.erase(text.find_last_not_of(' ') + 1);
}

} // namespace mirl::test::keys

namespace mirl {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the keys namespace.
inline void PrintTo(const ScreenPosition& p, std::ostream* out) {
    *out << "line " << p.row << ", column " << p.column;
}

} // namespace mirl
