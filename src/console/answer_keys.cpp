#include "console/answer_keys.hpp"

#include <algorithm>
#include <array>

namespace mirl {
namespace {

using platform::Key;
using platform::KeyName;
using A = EditAction;

// The actions of the control codes 0 to 31; most editing keys of the PC
// keyboard have a Ctrl letter too (Ctrl-K is Home, Ctrl-] is Left).
constexpr std::array<EditAction, 32> control_codes{
    A::beep,            // 0  Ctrl-2
    A::type,            // 1  Ctrl-A
    A::word_left,       // 2  Ctrl-B
    A::brk,             // 3  Ctrl-C
    A::type,            // 4  Ctrl-D
    A::erase_to_end,    // 5  Ctrl-E
    A::word_right,      // 6  Ctrl-F
    A::beep,            // 7  Ctrl-G
    A::backspace,       // 8  Ctrl-H
    A::tab,             // 9  Ctrl-I
    A::insert_off,      // 10 Ctrl-J
    A::home,            // 11 Ctrl-K
    A::beep,            // 12 Ctrl-L
    A::enter,           // 13 Ctrl-M
    A::end,             // 14 Ctrl-N
    A::type,            // 15 Ctrl-O
    A::type,            // 16 Ctrl-P
    A::type,            // 17 Ctrl-Q
    A::toggle_insert,   // 18 Ctrl-R
    A::type,            // 19 Ctrl-S
    A::toggle_key_line, // 20 Ctrl-T
    A::erase_line,      // 21 Ctrl-U
    A::type,            // 22 Ctrl-V
    A::type,            // 23 Ctrl-W
    A::type,            // 24 Ctrl-X
    A::type,            // 25 Ctrl-Y
    A::type,            // 26 Ctrl-Z
    A::erase_line,      // 27 Esc
    A::right,           // 28 Ctrl-backslash
    A::left,            // 29 Ctrl-]
    A::beep,            // 30 Ctrl-^
    A::beep,            // 31 Ctrl-_
};

constexpr std::array<EditAction, 256> character_actions = [] {
    std::array<EditAction, 256> actions{};
    actions.fill(A::type);
    std::copy(control_codes.begin(), control_codes.end(), actions.begin());
    actions[127] = A::type; // Ctrl-Backspace
    // The PC keyboard delivers 253 for keys it has no character for.
    actions[253] = A::ignore;
    return actions;
}();

// Which of the modifiers counts: Alt over Ctrl over Shift.
enum Held : std::uint8_t { plain, shift, ctrl, alt };

Held held(std::uint8_t modifiers) {
    if (modifiers & platform::alt) {
        return alt;
    }
    if (modifiers & platform::ctrl) {
        return ctrl;
    }
    return modifiers & platform::shift ? shift : plain;
}

struct NamedKeyRow {
    KeyName name;
    std::array<EditAction, 4> action; // plain, Shift, Ctrl, Alt
};

// Shift with a navigation key of the PC keyboard is the key itself.
constexpr std::array named_keys{
    NamedKeyRow{KeyName::up, {A::beep, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::down, {A::beep, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::left, {A::left, A::left, A::word_left, A::ignore}},
    NamedKeyRow{KeyName::right, {A::right, A::right, A::word_right, A::ignore}},
    NamedKeyRow{KeyName::home, {A::home, A::home, A::beep, A::ignore}},
    NamedKeyRow{KeyName::end, {A::end, A::end, A::erase_to_end, A::ignore}},
    NamedKeyRow{KeyName::page_up, {A::beep, A::beep, A::beep, A::ignore}},
    NamedKeyRow{KeyName::page_down, {A::beep, A::beep, A::beep, A::ignore}},
    NamedKeyRow{KeyName::insert, {A::toggle_insert, A::toggle_insert, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::del, {A::del, A::del, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::tab, {A::tab, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::enter, {A::enter, A::enter, A::insert_off, A::ignore}},
    NamedKeyRow{KeyName::f1, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f2, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f3, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f4, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f5, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f6, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f7, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f8, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f9, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f10, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f11, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f12, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::ctrl_break, {A::brk, A::brk, A::brk, A::brk}},
    NamedKeyRow{KeyName::unmappable, {A::beep, A::beep, A::beep, A::beep}},
};

bool beeps_with_alt(std::uint8_t c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || c == '-' || c == '=';
}

EditAction character_action(Key key) {
    switch (held(key.modifiers)) {
    case plain:
    case shift:
        return character_actions[key.character];
    case ctrl:
        return key.character == '2' ? A::beep : A::ignore;
    case alt:
        return beeps_with_alt(key.character) ? A::beep : A::ignore;
    }
    return A::ignore;
}

} // namespace

EditAction edit_action(Key key) {
    if (key.name == KeyName::character) {
        return character_action(key);
    }
    const auto row = std::find_if(named_keys.begin(), named_keys.end(),
                                  [&](const NamedKeyRow& r) { return r.name == key.name; });
    if (row == named_keys.end()) {
        return A::ignore; // KeyName::other
    }
    return row->action[held(key.modifiers)];
}

} // namespace mirl
