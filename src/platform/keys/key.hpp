// One key press as the PC keyboard reports it to the program, and what it is
// called: a name for every key, and a key press with the bytes that made it,
// as mirlapp-keys shows them ("1b 5b 31 3b 35 44  ->  Ctrl-Left").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirl::platform {

enum class KeyName : std::uint8_t {
    character, // `character` holds the code page 437 byte, control codes included
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    tab,   // only with a modifier (Shift-Tab, Ctrl-Tab); plain Tab is character 9
    enter, // only with a modifier (Ctrl-Enter); plain Enter is character 13
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    ctrl_break,
    other,      // an extended key the program has no use for
    unmappable, // a character typed that code page 437 lacks: refused with a beep
};

enum Modifier : std::uint8_t { shift = 1, alt = 2, ctrl = 4 };

// With modifiers, `character` is the key held with them: typed('a', alt) is
// Alt-A and typed('2', ctrl) is Ctrl-2. Ctrl with a letter arrives as its
// control code without modifiers, as on the PC keyboard (Ctrl-B is typed(2)).
struct Key {
    KeyName name = KeyName::character;
    std::uint8_t character = 0;
    std::uint8_t modifiers = 0;
    bool operator==(const Key&) const = default;
};

constexpr Key typed(std::uint8_t c, std::uint8_t modifiers = 0) {
    return Key{KeyName::character, c, modifiers};
}
constexpr Key named(KeyName name, std::uint8_t modifiers = 0) {
    return Key{name, 0, modifiers};
}

// A name for every key: "Ctrl-Left", "Alt-a", "'x'", "Enter".
std::string describe(Key key);

struct KeyPress {
    std::string bytes; // as received; empty for a Ctrl-Break from a SIGINT
    std::vector<Key> keys;
};

// "1b 5b 41  ->  Up"; "(SIGINT)  ->  Ctrl-Break" for a press without bytes.
std::string format_key_press(const KeyPress& press);

} // namespace mirl::platform
