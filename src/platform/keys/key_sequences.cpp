#include "platform/keys/key_sequences.hpp"

#include <algorithm>
#include <vector>

namespace mirl::platform {

namespace {

// A '_' stands for xterm's modifier digit 2 to 8: one more than the sum of
// Shift 1, Alt 2 and Ctrl 4, the bits of Modifier. Each such line gives seven
// sequences, the modifiers added to its key.
struct Template {
    std::string_view bytes;
    Key key;
};

constexpr Template templates[] = {
    // Cursor keys: CSI in normal mode, SS3 in application mode (xterm, VT220,
    // the Linux console), CSI 1;m with modifiers (xterm and its followers).
    {"\033[A", named(KeyName::up)},
    {"\033OA", named(KeyName::up)},
    {"\033[1;_A", named(KeyName::up)},
    {"\033[B", named(KeyName::down)},
    {"\033OB", named(KeyName::down)},
    {"\033[1;_B", named(KeyName::down)},
    {"\033[C", named(KeyName::right)},
    {"\033OC", named(KeyName::right)},
    {"\033[1;_C", named(KeyName::right)},
    {"\033[D", named(KeyName::left)},
    {"\033OD", named(KeyName::left)},
    {"\033[1;_D", named(KeyName::left)},
    // rxvt: Shift with the cursor keys as CSI a-d, Ctrl as SS3 a-d.
    {"\033[a", named(KeyName::up, shift)},
    {"\033[b", named(KeyName::down, shift)},
    {"\033[c", named(KeyName::right, shift)},
    {"\033[d", named(KeyName::left, shift)},
    {"\033Oa", named(KeyName::up, ctrl)},
    {"\033Ob", named(KeyName::down, ctrl)},
    {"\033Oc", named(KeyName::right, ctrl)},
    {"\033Od", named(KeyName::left, ctrl)},
    // Home and End as xterm sends them; the VT220 forms are among the tilde keys.
    {"\033[H", named(KeyName::home)},
    {"\033OH", named(KeyName::home)},
    {"\033[1;_H", named(KeyName::home)},
    {"\033[F", named(KeyName::end)},
    {"\033OF", named(KeyName::end)},
    {"\033[1;_F", named(KeyName::end)},
    // F1 to F4: the VT100's PF1-PF4 (xterm); CSI 1;m with modifiers (xterm);
    // SS3 m (older xterm, konsole).
    {"\033OP", named(KeyName::f1)},
    {"\033[1;_P", named(KeyName::f1)},
    {"\033O_P", named(KeyName::f1)},
    {"\033OQ", named(KeyName::f2)},
    {"\033[1;_Q", named(KeyName::f2)},
    {"\033O_Q", named(KeyName::f2)},
    {"\033OR", named(KeyName::f3)},
    {"\033[1;_R", named(KeyName::f3)},
    {"\033O_R", named(KeyName::f3)},
    {"\033OS", named(KeyName::f4)},
    {"\033[1;_S", named(KeyName::f4)},
    {"\033O_S", named(KeyName::f4)},
    // The Linux console's F1 to F5.
    {"\033[[A", named(KeyName::f1)},
    {"\033[[B", named(KeyName::f2)},
    {"\033[[C", named(KeyName::f3)},
    {"\033[[D", named(KeyName::f4)},
    {"\033[[E", named(KeyName::f5)},
    // Shift-Tab (xterm, rxvt, VTE and most others).
    {"\033[Z", named(KeyName::tab, shift)},
    // The numeric pad in application mode (VT100, xterm), for a terminal that
    // an earlier program left in that mode: the characters it stands for.
    {"\033OM", typed(13)},
    {"\033Oj", typed('*')},
    {"\033Ok", typed('+')},
    {"\033Ol", typed(',')},
    {"\033Om", typed('-')},
    {"\033On", typed('.')},
    {"\033Oo", typed('/')},
    {"\033Op", typed('0')},
    {"\033Oq", typed('1')},
    {"\033Or", typed('2')},
    {"\033Os", typed('3')},
    {"\033Ot", typed('4')},
    {"\033Ou", typed('5')},
    {"\033Ov", typed('6')},
    {"\033Ow", typed('7')},
    {"\033Ox", typed('8')},
    {"\033Oy", typed('9')},
    {"\033OX", typed('=')},
};

// Keys sent as CSI n ~ (VT220, the Linux console, xterm, rxvt). xterm adds
// modifiers as CSI n;m ~; rxvt ends the sequence with '$' for Shift, '^' for
// Ctrl and '@' for both instead of '~'.
struct TildeKey {
    int code;
    Key key;
};

constexpr TildeKey tilde_keys[] = {
    {1, named(KeyName::home)}, // the VT220's Find; Home on the Linux console, screen and tmux
    {2, named(KeyName::insert)},
    {3, named(KeyName::del)},
    {4, named(KeyName::end)}, // the VT220's Select
    {5, named(KeyName::page_up)},
    {6, named(KeyName::page_down)},
    {7, named(KeyName::home)}, // rxvt
    {8, named(KeyName::end)},  // rxvt
    // F1 to F5: rxvt and xterm's VT220 keyboard (11-14); 15 everywhere.
    {11, named(KeyName::f1)},
    {12, named(KeyName::f2)},
    {13, named(KeyName::f3)},
    {14, named(KeyName::f4)},
    {15, named(KeyName::f5)},
    {17, named(KeyName::f6)},
    {18, named(KeyName::f7)},
    {19, named(KeyName::f8)},
    {20, named(KeyName::f9)},
    {21, named(KeyName::f10)},
    {23, named(KeyName::f11)},
    {24, named(KeyName::f12)},
    // The VT220's F13 to F20 are Shift-F3 to Shift-F10 on rxvt and the Linux
    // console, which send Shift-F1 and Shift-F2 as F11 and F12.
    {25, named(KeyName::f3, shift)},
    {26, named(KeyName::f4, shift)},
    {28, named(KeyName::f5, shift)},
    {29, named(KeyName::f6, shift)},
    {31, named(KeyName::f7, shift)},
    {32, named(KeyName::f8, shift)},
    {33, named(KeyName::f9, shift)},
    {34, named(KeyName::f10, shift)},
};

struct RxvtSuffix {
    char suffix;
    std::uint8_t modifiers;
};

constexpr RxvtSuffix rxvt_suffixes[] = {{'$', shift}, {'^', ctrl}, {'@', shift | ctrl}};

Key with_modifiers(Key key, std::uint8_t modifiers) {
    key.modifiers |= modifiers;
    return key;
}

void expand(std::vector<KeySequence>& out, std::string_view bytes, Key key) {
    const auto digit = bytes.find('_');
    if (digit == std::string_view::npos) {
        out.push_back({std::string(bytes), key});
        return;
    }
    for (char m = '2'; m <= '8'; ++m) {
        std::string expanded(bytes);
        expanded[digit] = m;
        out.push_back({expanded, with_modifiers(key, static_cast<std::uint8_t>(m - '1'))});
    }
}

std::vector<KeySequence> build_table() {
    std::vector<KeySequence> table;
    for (const Template& t : templates) {
        expand(table, t.bytes, t.key);
    }
    for (const TildeKey& t : tilde_keys) {
        const std::string csi = "\033[" + std::to_string(t.code);
        expand(table, csi + "~", t.key);
        expand(table, csi + ";_~", t.key);
        for (const RxvtSuffix& r : rxvt_suffixes) {
            table.push_back({csi + r.suffix, with_modifiers(t.key, r.modifiers)});
        }
    }
    std::sort(table.begin(), table.end(),
              [](const KeySequence& a, const KeySequence& b) { return a.bytes < b.bytes; });
    return table;
}

} // namespace

std::span<const KeySequence> key_sequences() {
    static const std::vector<KeySequence> table = build_table();
    return table;
}

std::optional<Key> find_key_sequence(std::string_view bytes) {
    const auto table = key_sequences();
    const auto found =
        std::lower_bound(table.begin(), table.end(), bytes,
                         [](const KeySequence& s, std::string_view b) { return s.bytes < b; });
    if (found == table.end() || found->bytes != bytes) {
        return std::nullopt;
    }
    return found->key;
}

} // namespace mirl::platform
