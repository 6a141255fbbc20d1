/*
 * Feeds raw terminal bytes to a splitter and compares the printed presses, so that both the
 * grouping of bytes and the keys decoded from them are checked.
 */
#include "key_print.hpp"
#include "platform/keys/key_presses.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl::platform {
namespace {

std::vector<std::string> lines(const std::vector<KeyPress>& presses) {
    std::vector<std::string> out;
    for (const KeyPress& press : presses) {
        out.push_back(format_key_press(press));
    }
    return out;
}

TEST(KeyPresses, EachKeyWithTheBytesThatMadeIt) {
    KeyPressSplitter splitter({});
    // The bytes c3 a9 are UTF-8 for U+00E9, character 130 in code page 437, so two bytes make one
    // press.
    EXPECT_EQ(lines(splitter.feed("a\033[1;5D\033\033[Ab\303\251")),
              (std::vector<std::string>{
                  "61  ->  'a'",
                  "1b 5b 31 3b 35 44  ->  Ctrl-Left",
                  "1b 1b 5b 41  ->  Alt-Up",
                  "62  ->  'b'",
                  "c3 a9  ->  character 130 (U+00E9)",
              }));
    // No sequence follows the second Esc, so one press of three bytes carries two keys.
    EXPECT_EQ(lines(splitter.feed("\033\033a")),
              std::vector<std::string>{"1b 1b 61  ->  Esc, Alt-a"});
}

TEST(KeyPresses, LoneEscWhenTheInputGoesQuiet) {
    KeyPressSplitter splitter({});
    // Esc may still begin a sequence, so it is held until escape_wait has elapsed.
    EXPECT_TRUE(splitter.feed("\033").empty());
    EXPECT_TRUE(splitter.pending());
    EXPECT_EQ(lines(splitter.elapse(KeyDecoder::escape_wait)),
              std::vector<std::string>{"1b  ->  Esc"});
    EXPECT_FALSE(splitter.pending());
}

TEST(KeyPresses, CtrlBreakFromASigintHasNoBytes) {
    EXPECT_EQ(format_key_press({"", {named(KeyName::ctrl_break)}}), "(SIGINT)  ->  Ctrl-Break");
}

} // namespace
} // namespace mirl::platform
