/*
 * Turns a decoded key into readable text. describe() writes the modifier prefixes, then takes the
 * rest from one of two places: a fixed name for a named key, or a name worked out from the
 * character's code page 437 byte. Nothing is kept between calls.
 */
#include "platform/keys/key_names.hpp"

#include "platform/terminal/cp437.hpp"

#include <array>
#include <cstdio>
#include <string_view>

namespace mirl::platform {

namespace {

// Gives an empty string for KeyName::character, which describe() sends to character_name()
// instead, and for a value outside the enumeration.
std::string_view key_name(KeyName name) {
    switch (name) {
    case KeyName::character:
        break;
    case KeyName::up:
        return "Up";
    case KeyName::down:
        return "Down";
    case KeyName::left:
        return "Left";
    case KeyName::right:
        return "Right";
    case KeyName::home:
        return "Home";
    case KeyName::end:
        return "End";
    case KeyName::page_up:
        return "PgUp";
    case KeyName::page_down:
        return "PgDn";
    case KeyName::insert:
        return "Ins";
    case KeyName::del:
        return "Del";
    case KeyName::tab:
        return "Tab";
    case KeyName::enter:
        return "Enter";
    case KeyName::f1:
        return "F1";
    case KeyName::f2:
        return "F2";
    case KeyName::f3:
        return "F3";
    case KeyName::f4:
        return "F4";
    case KeyName::f5:
        return "F5";
    case KeyName::f6:
        return "F6";
    case KeyName::f7:
        return "F7";
    case KeyName::f8:
        return "F8";
    case KeyName::f9:
        return "F9";
    case KeyName::f10:
        return "F10";
    case KeyName::f11:
        return "F11";
    case KeyName::f12:
        return "F12";
    case KeyName::ctrl_break:
        return "Ctrl-Break";
    case KeyName::other:
        return "unknown key (ignored)";
    case KeyName::unmappable:
        return "a character code page 437 lacks (refused with a beep)";
    }
    return "";
}

// Control codes by the keys that type them on the PC.
constexpr std::array<std::string_view, 32> control_names{
    "code 0",    "Ctrl-A", "Ctrl-B", "Ctrl-C", "Ctrl-D",  "Ctrl-E", "Ctrl-F", "Ctrl-G",
    "Backspace", "Tab",    "Ctrl-J", "Ctrl-K", "Ctrl-L",  "Enter",  "Ctrl-N", "Ctrl-O",
    "Ctrl-P",    "Ctrl-Q", "Ctrl-R", "Ctrl-S", "Ctrl-T",  "Ctrl-U", "Ctrl-V", "Ctrl-W",
    "Ctrl-X",    "Ctrl-Y", "Ctrl-Z", "Esc",    "Ctrl-\\", "Ctrl-]", "Ctrl-^", "Ctrl-_",
};

// Quotes set a bare printable character apart, so 0x61 gives 'a' in quotes; after a prefix they
// are dropped, and the same byte with Alt reads Alt-a.
std::string character_name(std::uint8_t c, bool modified) {
    // This bound keeps the index inside the 32 entries of control_names.
    if (c < 0x20) {
        return std::string(control_names[c]);
    }
    if (c == 0x20) {
        return "Space";
    }
    if (c == 0x7F) {
        return "Ctrl-Backspace";
    }
    if (c < 0x7F) {
        const char ch = static_cast<char>(c);
        return modified ? std::string(1, ch) : std::string{'\'', ch, '\''};
    }
    char text[40];
    std::snprintf(text, sizeof text, "character %u (U+%04X)", static_cast<unsigned>(c),
                  static_cast<unsigned>(cp437_glyph(c)));
    return text;
}

} // namespace

// Prefixes come in the fixed order Ctrl, Alt, Shift. A control code may carry a Ctrl of its own in
// its name, so byte 1 with Alt reads Alt-Ctrl-A.
std::string describe(Key key) {
    std::string name;
    if (key.modifiers & ctrl) {
        name += "Ctrl-";
    }
    if (key.modifiers & alt) {
        name += "Alt-";
    }
    if (key.modifiers & shift) {
        name += "Shift-";
    }
    if (key.name == KeyName::character) {
        return name + character_name(key.character, key.modifiers != 0);
    }
    return name + std::string(key_name(key.name));
}

} // namespace mirl::platform
