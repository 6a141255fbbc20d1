/*
 * Checks the names that describe() gives to keys, first against a table of expected texts for
 * typed characters, named keys and modifiers, then by walking the whole range of named keys for
 * empty or repeated names.
 */
#include "platform/keys/key.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace mirl::platform {
namespace {

TEST(DescribeKey, NamesAsTheUserSeesThem) {
    // Control codes without a key name of their own show as Ctrl and the character 64 places
    // higher: 3 + 64 is 67, so Ctrl-C, and 29 + 64 is 93, so Ctrl-]. Modifiers print as Ctrl, Alt,
    // Shift, whatever order the flags are combined in.
    const struct {
        Key key;
        const char* name;
    } cases[] = {
        {typed('a'), "'a'"},
        {typed(' '), "Space"},
        {typed(13), "Enter"},
        {typed(8), "Backspace"},
        {typed(9), "Tab"},
        {typed(27), "Esc"},
        {typed(3), "Ctrl-C"},
        {typed(10), "Ctrl-J"},
        {typed(29), "Ctrl-]"},
        {typed(127), "Ctrl-Backspace"},
        {typed(130), "character 130 (U+00E9)"},
        {typed('a', alt), "Alt-a"},
        {typed('2', ctrl), "Ctrl-2"},
        {typed(8, alt), "Alt-Backspace"},
        {named(KeyName::left, ctrl), "Ctrl-Left"},
        {named(KeyName::tab, shift), "Shift-Tab"},
        {named(KeyName::enter, ctrl), "Ctrl-Enter"},
        {named(KeyName::f12, shift | ctrl), "Ctrl-Shift-F12"},
        {named(KeyName::up, shift | alt | ctrl), "Ctrl-Alt-Shift-Up"},
        {named(KeyName::page_down), "PgDn"},
        {named(KeyName::ctrl_break), "Ctrl-Break"},
        {named(KeyName::other), "unknown key (ignored)"},
        {named(KeyName::unmappable), "a character code page 437 lacks (refused with a beep)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(c.key), c.name);
    }
}

// The table of names leaves no key out, and gives no two keys one name.
TEST(DescribeKey, EveryNamedKeyHasANameOfItsOwn) {
    std::set<std::string> names;
    // The walk covers only the values from up to unmappable, so an enumerator placed outside these
    // two would go unchecked.
    const auto first = static_cast<int>(KeyName::up);
    const auto last = static_cast<int>(KeyName::unmappable);
    for (int k = first; k <= last; ++k) {
        const std::string name = describe(named(static_cast<KeyName>(k)));
        EXPECT_FALSE(name.empty()) << "key " << k;
        // insert() reports false in second when an earlier key already had this name.
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(KeyPresses, CtrlBreakFromASigintHasNoBytes) {
    EXPECT_EQ(format_key_press({"", {named(KeyName::ctrl_break)}}), "(SIGINT)  ->  Ctrl-Break");
}

} // namespace
} // namespace mirl::platform
