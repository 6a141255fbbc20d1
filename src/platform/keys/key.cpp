/*
 * Puts keys and key presses into words for display. describe joins the modifiers to a name from
 * one of two places, the table of named keys or the naming of character bytes, and
 * format_key_press sets the received bytes in hex before the descriptions of their keys.
 */
#include "platform/keys/key.hpp"

#include "platform/terminal/cp437.hpp"

#include <array>
#include <cstdio>
#include <string_view>

namespace mirl::platform {

namespace {

struct NamedKey {
    KeyName key;
    std::string_view name;
};

// Holds every KeyName but character, which describe handles itself; a name added to the enum needs
// a row here, or it is shown as nothing.
constexpr NamedKey named_keys[] = {
    {KeyName::up, "Up"},
    {KeyName::down, "Down"},
    {KeyName::left, "Left"},
    {KeyName::right, "Right"},
    {KeyName::home, "Home"},
    {KeyName::end, "End"},
    {KeyName::page_up, "PgUp"},
    {KeyName::page_down, "PgDn"},
    {KeyName::insert, "Ins"},
    {KeyName::del, "Del"},
    {KeyName::tab, "Tab"},
    {KeyName::enter, "Enter"},
    {KeyName::f1, "F1"},
    {KeyName::f2, "F2"},
    {KeyName::f3, "F3"},
    {KeyName::f4, "F4"},
    {KeyName::f5, "F5"},
    {KeyName::f6, "F6"},
    {KeyName::f7, "F7"},
    {KeyName::f8, "F8"},
    {KeyName::f9, "F9"},
    {KeyName::f10, "F10"},
    {KeyName::f11, "F11"},
    {KeyName::f12, "F12"},
    {KeyName::ctrl_break, "Ctrl-Break"},
    {KeyName::other, "unknown key (ignored)"},
    {KeyName::unmappable, "a character code page 437 lacks (refused with a beep)"},
};

std::string_view key_name(KeyName key) {
    for (const NamedKey& k : named_keys) {
        if (k.key == key) {
            return k.name;
        }
    }
    return "";
}

// Control codes by the keys that type them on the PC keyboard.
constexpr std::array<std::string_view, 32> control_names{
    "code 0",    "Ctrl-A", "Ctrl-B", "Ctrl-C", "Ctrl-D",  "Ctrl-E", "Ctrl-F", "Ctrl-G",
    "Backspace", "Tab",    "Ctrl-J", "Ctrl-K", "Ctrl-L",  "Enter",  "Ctrl-N", "Ctrl-O",
    "Ctrl-P",    "Ctrl-Q", "Ctrl-R", "Ctrl-S", "Ctrl-T",  "Ctrl-U", "Ctrl-V", "Ctrl-W",
    "Ctrl-X",    "Ctrl-Y", "Ctrl-Z", "Esc",    "Ctrl-\\", "Ctrl-]", "Ctrl-^", "Ctrl-_",
};

// Modified tells whether describe has already put a prefix before the name: a plain a is shown in
// quotes, while with Alt it stands bare, as in Alt-a.
std::string character_name(std::uint8_t c, bool modified) {
    if (c < 0x20) {
        // The test above keeps the index within the table's 32 names.
        return std::string(control_names[c]);
    }
    if (c == 0x20) {
        return "Space";
    }
    // Code 127 carries Ctrl in its name, so its key comes without the ctrl modifier.
    if (c == 0x7F) {
        return "Ctrl-Backspace";
    }
    if (c < 0x7F) {
        const char ch = static_cast<char>(c);
        return modified ? std::string(1, ch) : std::string{'\'', ch, '\''};
    }
    char text[40];
    // Byte 130, for example, gives character 130 (U+00E9).
    std::snprintf(text, sizeof text, "character %u (U+%04X)", static_cast<unsigned>(c),
                  static_cast<unsigned>(cp437_glyph(c)));
    return text;
}

} // namespace

std::string describe(Key key) {
    std::string name;
    // The prefixes have a fixed order, so Ctrl and Alt together read Ctrl-Alt- however the key was
    // built.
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

std::string format_key_press(const KeyPress& press) {
    std::string text;
    for (const char c : press.bytes) {
        // Two digits, a blank and the closing zero fill the four bytes.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x ",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        text += hex;
    }
    // Drops the blank after the last byte.
    text = press.bytes.empty() ? "(SIGINT)" : text.substr(0, text.size() - 1);
    text += "  ->  ";
    for (std::size_t i = 0; i < press.keys.size(); ++i) {
        text += (i == 0 ? "" : ", ") + describe(press.keys[i]);
    }
    return text;
}

} // namespace mirl::platform
