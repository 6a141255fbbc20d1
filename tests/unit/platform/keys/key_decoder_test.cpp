/*
 * Checks how the bytes a terminal sends are turned into keys. KeyDecoder::feed returns the keys
 * that are complete and holds back an unfinished sequence or character, which pending reports.
 * elapse tells the decoder how long the input has been quiet, and once the Esc wait is reached it
 * settles what was held. The tests feed input whole, split or followed by silence, and compare the
 * resulting lists of keys. Further tests go through the key_sequences table for repeats and gaps,
 * and check that KeyPressSplitter pairs keys with the bytes that made them.
 */
#include "key_print.hpp"
#include "platform/keys/key_decoder.hpp"
#include "platform/keys/key_sequences.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {
namespace {

using namespace std::literals;
using std::chrono::milliseconds;
using Keys = std::vector<Key>;

// The default options: characters arrive as UTF-8 and no extra erase byte is set.
constexpr KeyDecoder::Options xterm{};

struct Case {
    // A view built from a plain literal ends at its first NUL, so cases that contain a NUL byte
    // need the sv suffix.
    std::string_view bytes;
    Keys keys;
};

// Feeds `bytes` whole; the keys must be complete without any wait.
void expect_complete(const Case& c, KeyDecoder::Options options = xterm) {
    // Prints the bytes with escapes when a check fails, since raw control codes would garble the
    // report.
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    KeyDecoder decoder(options);
    EXPECT_EQ(decoder.feed(c.bytes), c.keys);
    // The right keys are not enough: a decoder still holding something would make the user wait or
    // would colour the next key.
    EXPECT_FALSE(decoder.pending());
}

// Feeds `bytes`, then lets the input stay quiet for the Esc wait.
Keys decode_then_wait(std::string_view bytes, KeyDecoder::Options options = xterm) {
    KeyDecoder decoder(options);
    Keys keys = decoder.feed(bytes);
    // Exactly the wait counts as long enough; one millisecond less does not, as EscWaitBoundary
    // checks.
    const Keys rest = decoder.elapse(KeyDecoder::escape_wait);
    // The keys feed gave at once come before those released by the silence, which is the order
    // they were typed in.
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_FALSE(decoder.pending());
    return keys;
}

// The modifier parameter is 1 plus shift 1, alt 2 and ctrl 4. So 5 is 1 + 4, Ctrl, and 8 is 1 + 1
// + 2 + 4, all three together.
TEST(KeyDecoder, Xterm) {
    // Two layouts occur: a final letter names the key, with a leading 1 only as a filler before
    // the modifier, or the sequence ends in ~ and its first number names the key. Thus ESC [ 1 ; 5
    // D is Ctrl-Left and ESC [ 5 ; 5 ~ is Ctrl-Page Up.
    const Case cases[] = {
        {"\033[A", {named(KeyName::up)}},
        {"\033[B", {named(KeyName::down)}},
        {"\033[C", {named(KeyName::right)}},
        {"\033[D", {named(KeyName::left)}},
        {"\033OA", {named(KeyName::up)}}, // application cursor mode
        {"\033OD", {named(KeyName::left)}},
        {"\033[1;5D", {named(KeyName::left, ctrl)}},
        {"\033[1;5C", {named(KeyName::right, ctrl)}},
        {"\033[1;5A", {named(KeyName::up, ctrl)}},
        {"\033[1;2C", {named(KeyName::right, shift)}},
        {"\033[1;3B", {named(KeyName::down, alt)}},
        {"\033[1;8A", {named(KeyName::up, shift | alt | ctrl)}},
        {"\033[H", {named(KeyName::home)}},
        {"\033OH", {named(KeyName::home)}},
        {"\033[F", {named(KeyName::end)}},
        {"\033OF", {named(KeyName::end)}},
        {"\033[1;5H", {named(KeyName::home, ctrl)}},
        {"\033[1;5F", {named(KeyName::end, ctrl)}},
        {"\033[2~", {named(KeyName::insert)}},
        {"\033[3~", {named(KeyName::del)}},
        {"\033[5~", {named(KeyName::page_up)}},
        {"\033[6~", {named(KeyName::page_down)}},
        {"\033[5;5~", {named(KeyName::page_up, ctrl)}},
        {"\033[6;5~", {named(KeyName::page_down, ctrl)}},
        {"\033[2;5~", {named(KeyName::insert, ctrl)}},
        {"\033[3;5~", {named(KeyName::del, ctrl)}},
        {"\033OP", {named(KeyName::f1)}},
        {"\033OQ", {named(KeyName::f2)}},
        {"\033OR", {named(KeyName::f3)}},
        {"\033OS", {named(KeyName::f4)}},
        {"\033[15~", {named(KeyName::f5)}},
        {"\033[17~", {named(KeyName::f6)}},
        {"\033[18~", {named(KeyName::f7)}},
        {"\033[19~", {named(KeyName::f8)}},
        {"\033[20~", {named(KeyName::f9)}},
        {"\033[21~", {named(KeyName::f10)}},
        {"\033[23~", {named(KeyName::f11)}},
        {"\033[24~", {named(KeyName::f12)}},
        {"\033[1;2P", {named(KeyName::f1, shift)}},
        {"\033[1;5S", {named(KeyName::f4, ctrl)}},
        {"\033O5P", {named(KeyName::f1, ctrl)}}, // older xterm, konsole
        {"\033[15;5~", {named(KeyName::f5, ctrl)}},
        {"\033[23;2~", {named(KeyName::f11, shift)}},
        {"\033[24;3~", {named(KeyName::f12, alt)}},
        {"\033[Z", {named(KeyName::tab, shift)}},
        {"\033OM", {typed(13)}}, // the numeric pad's Enter in application mode
        {"\033Op", {typed('0')}},
        {"\033Ok", {typed('+')}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// Function keys above F12 become Shift with the key ten lower, so F13 is Shift-F3 and F20 is
// Shift-F10. In the Linux console's form the second [ belongs to the sequence; taking it for the
// final byte would leave the letter behind as typed text.
TEST(KeyDecoder, Vt220AndLinuxConsole) {
    const Case cases[] = {
        {"\033[1~", {named(KeyName::home)}},        {"\033[4~", {named(KeyName::end)}},
        {"\033[11~", {named(KeyName::f1)}},         {"\033[12~", {named(KeyName::f2)}},
        {"\033[13~", {named(KeyName::f3)}},         {"\033[14~", {named(KeyName::f4)}},
        {"\033[25~", {named(KeyName::f3, shift)}}, // F13
        {"\033[26~", {named(KeyName::f4, shift)}},  {"\033[28~", {named(KeyName::f5, shift)}},
        {"\033[34~", {named(KeyName::f10, shift)}}, // F20
        {"\033[[A", {named(KeyName::f1)}},          {"\033[[B", {named(KeyName::f2)}},
        {"\033[[C", {named(KeyName::f3)}},          {"\033[[D", {named(KeyName::f4)}},
        {"\033[[E", {named(KeyName::f5)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// Here the last byte carries the modifier in place of a parameter: ~ for none, $ for Shift, ^ for
// Ctrl and @ for both. The arrows use small letters instead, after ESC O for Ctrl and after ESC [
// for Shift.
TEST(KeyDecoder, Rxvt) {
    // The general rules for control sequences make $ an intermediate byte with a final byte still
    // to come. These cases must nevertheless be complete at the $, or Shift-Insert would swallow
    // the next key. With ESC [ 25 ^ two rules add up: 25 is F13, thus Shift-F3, and ^ adds Ctrl.
    const Case cases[] = {
        {"\033[7~", {named(KeyName::home)}},
        {"\033[8~", {named(KeyName::end)}},
        {"\033[7^", {named(KeyName::home, ctrl)}},
        {"\033[8^", {named(KeyName::end, ctrl)}},
        {"\033[7$", {named(KeyName::home, shift)}},
        {"\033[2$", {named(KeyName::insert, shift)}},
        {"\033[2^", {named(KeyName::insert, ctrl)}},
        {"\033[3^", {named(KeyName::del, ctrl)}},
        {"\033[3@", {named(KeyName::del, shift | ctrl)}},
        {"\033[5^", {named(KeyName::page_up, ctrl)}},
        {"\033[6^", {named(KeyName::page_down, ctrl)}},
        {"\033Oa", {named(KeyName::up, ctrl)}},
        {"\033Ob", {named(KeyName::down, ctrl)}},
        {"\033Oc", {named(KeyName::right, ctrl)}},
        {"\033Od", {named(KeyName::left, ctrl)}},
        {"\033[a", {named(KeyName::up, shift)}},
        {"\033[d", {named(KeyName::left, shift)}},
        {"\033[11^", {named(KeyName::f1, ctrl)}},
        {"\033[23$", {named(KeyName::f11, shift)}},
        {"\033[24^", {named(KeyName::f12, ctrl)}},
        {"\033[23@", {named(KeyName::f11, shift | ctrl)}},
        {"\033[25^", {named(KeyName::f3, shift | ctrl)}},
        // Alt as an ESC before the sequence.
        {"\033\033[A", {named(KeyName::up, alt)}},
        {"\033\033[5~", {named(KeyName::page_up, alt)}},
        {"\033\033Od", {named(KeyName::left, ctrl | alt)}},
        {"\033\033[2$", {named(KeyName::insert, shift | alt)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// The two report forms hold the same facts in opposite order: ESC [ 27 ; modifier ; code ~ and ESC
// [ code ; modifier u. Mixing them up would take the modifier for the character.
TEST(KeyDecoder, KeysReportedByTheirCharacterCode) {
    // Ctrl with a letter gives its control code, the low five bits: 97 and 65 both give 1, and 93
    // gives 29. Enter and Tab turn into named keys only with a modifier; a plain 13 stays
    // typed(13). A character code is Unicode, so 233 (é) becomes 130 in code page 437.
    const Case cases[] = {
        // xterm's modifyOtherKeys
        {"\033[27;5;13~", {named(KeyName::enter, ctrl)}},
        {"\033[27;5;9~", {named(KeyName::tab, ctrl)}},
        {"\033[27;2;13~", {named(KeyName::enter, shift)}},
        {"\033[27;5;97~", {typed(1)}},
        {"\033[27;6;65~", {typed(1)}},
        {"\033[27;5;127~", {typed(127)}}, // Ctrl-Backspace
        // CSI u (kitty, foot, xterm's formatOtherKeys)
        {"\033[13;5u", {named(KeyName::enter, ctrl)}},
        {"\033[9;5u", {named(KeyName::tab, ctrl)}},
        {"\033[9;2u", {named(KeyName::tab, shift)}},
        {"\033[13u", {typed(13)}},
        {"\033[27u", {typed(27)}},
        {"\033[127;5u", {typed(127)}},
        {"\033[127;3u", {typed(8, alt)}},
        {"\033[98;5u", {typed(2)}},  // Ctrl-B
        {"\033[93;5u", {typed(29)}}, // Ctrl-]
        {"\033[54;5u", {typed(30)}}, // Ctrl-6 is Ctrl-^
        {"\033[45;5u", {typed(31)}}, // Ctrl-- is Ctrl-_
        {"\033[50;5u", {typed('2', ctrl)}},
        {"\033[97;3u", {typed('a', alt)}},
        {"\033[97;2u", {typed('A')}},
        {"\033[97;1:1u", {typed('a')}}, // a kitty event type after ':'
        {"\033[233u", {typed(130)}},    // é
        {"\033[8364u", {named(KeyName::unmappable)}},
        {"\033[49;5u", {named(KeyName::other)}}, // Ctrl-1: no code on the PC keyboard
        {"\033[97;9u", {named(KeyName::other)}}, // Meta: not a PC modifier
        {"\033[9999999;5u", {named(KeyName::other)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// Bytes 127 and 8 both mean Backspace and come out as 8. The code 127 is left for Ctrl-Backspace,
// which arrives as a key report.
TEST(KeyDecoder, ControlBytesAndCharacters) {
    const Case cases[] = {
        {"a", {typed('a')}},
        {" ~", {typed(' '), typed('~')}},
        {"\r", {typed(13)}},
        {"\n", {typed(10)}}, // Ctrl-J, which does what Ctrl-Enter does
        {"\t", {typed(9)}},
        {"\177", {typed(8)}},
        {"\010", {typed(8)}},
        {"\003", {typed(3)}},
        {"\002", {typed(2)}},
        {"\035", {typed(29)}},
        {"\024", {typed(20)}},
        {"\0"sv, {typed('2', ctrl)}}, // Ctrl-2, Ctrl-@ and Ctrl-Space send NUL
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// The terminal's own erase character is treated as Backspace in addition to 8 and 127, which keep
// that meaning whatever the setting.
TEST(KeyDecoder, EraseByteIsBackspaceWhenItIsAControlCode) {
    // 027 is octal for 23, Ctrl-W; with this setting it gives the same key as the two usual
    // Backspace bytes after it.
    expect_complete({"\027\177\010", {typed(8), typed(8), typed(8)}}, {.erase_byte = 027});
    expect_complete({"\010\177", {typed(8), typed(8)}}, {.erase_byte = 8});
    // A printable erase character must stay typeable, so '#' is still '#' and only 127 erases.
    expect_complete({"#\177", {typed('#'), typed(8)}}, {.erase_byte = '#'});
    // Ctrl-C keeps its own code even when it is set as the erase byte.
    expect_complete({"\003\r", {typed(3), typed(13)}}, {.erase_byte = 3});
    // Ctrl-K has no meaning of its own; NUL, Tab, LF and CR have.
    expect_complete({"\013\177", {typed(8), typed(8)}}, {.erase_byte = 013});
    expect_complete({"\0\177"sv, {typed('2', ctrl), typed(8)}}, {.erase_byte = 0});
    for (const std::uint8_t meaning : {9, 10, 13}) {
        // Braces make a string of these two characters; parentheses would be read as a count and a
        // fill character.
        const std::string bytes{static_cast<char>(meaning), '\177'};
        expect_complete({bytes, {typed(meaning), typed(8)}}, {.erase_byte = meaning});
    }
}

// An ESC directly before a character adds Alt to it. With Alt, Enter and Tab become named keys,
// though without it they are typed(13) and typed(9).
TEST(KeyDecoder, AltAsEscBeforeACharacter) {
    // An octal escape takes at most three digits, so "\0335" is ESC followed by the character 5. A
    // character that code page 437 lacks is refused as usual and the Alt is dropped.
    const Case cases[] = {
        {"\033a", {typed('a', alt)}},
        {"\033A", {typed('A', alt)}},
        {"\0335", {typed('5', alt)}},
        {"\033-", {typed('-', alt)}},
        {"\033\177", {typed(8, alt)}},
        {"\033\r", {named(KeyName::enter, alt)}},
        {"\033\t", {named(KeyName::tab, alt)}},
        {"\033\002", {typed(2, alt)}},
        {"\033\0"sv, {typed('2', ctrl | alt)}},
        {"\033\303\251", {typed(130, alt)}},
        {"\033\342\202\254", {named(KeyName::unmappable)}},
        // A second ESC that starts no sequence: the first was the Esc key.
        {"\033\033a", {typed(27), typed('a', alt)}},
        {"\033\033\033[A", {typed(27), named(KeyName::up, alt)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

// Two steps lie behind each case: the bytes are joined into a Unicode code, then looked up in code
// page 437. For é, 0xC3 0xA9 gives 3 * 64 + 41 = 233, which is byte 130 there.
TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Byte) {
    const Case cases[] = {
        {"\303\251", {typed(130)}},     // é
        {"\303\274", {typed(129)}},     // ü
        {"\342\226\221", {typed(176)}}, // ░
        {"\316\261", {typed(224)}},     // α
        {"\302\240", {typed(255)}},     // no-break space
        {"a\303\251b", {typed('a'), typed(130), typed('b')}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

TEST(KeyDecoder, CharactersCodePage437LacksAreRefused) {
    // A refusal is a key of its own, so the caller learns that something was typed which cannot be
    // entered.
    const Key refused = named(KeyName::unmappable);
    // A lead byte and the continuation bytes it calls for are refused as one piece, even when the
    // result is overlong or out of range. 0xC0 can never start a character, so it and the 0x80
    // after it are refused one by one. A byte that breaks a character off is not lost: "\303a"
    // gives a refusal and then 'a'.
    const Case cases[] = {
        {"\342\202\254", {refused}},     // €
        {"\360\237\230\200", {refused}}, // an emoji
        {"\342\230\272", {refused}},     // ☺, the glyph of code 1: never a control code
        {"\342\214\202", {refused}},     // ⌂, the glyph of 127
        {"\302\205", {refused}},         // a C1 control
        // Malformed UTF-8: one refusal per broken piece, never a crash.
        {"\377", {refused}},
        {"\200", {refused}},
        {"\300\200", {refused, refused}}, // overlong NUL
        {"\340\200\200", {refused}},      // overlong
        {"\340\203\251", {refused}},      // é in three bytes
        {"\360\200\203\251", {refused}},  // é in four
        {"\355\240\200", {refused}},      // a surrogate
        {"\364\220\200\200", {refused}},  // beyond U+10FFFF
        {"\303a", {refused, typed('a')}},
        {"\303\033[A", {refused, named(KeyName::up)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

TEST(KeyDecoder, Cp437TerminalSendsBytesAsTheyAre) {
    constexpr KeyDecoder::Options ansi_bbs{.encoding = InputEncoding::cp437};
    // In UTF-8 the last two bytes would be one é; here each byte is a character by itself.
    expect_complete({"\202\303\251", {typed(0x82), typed(0xC3), typed(0xA9)}}, ansi_bbs);
    // ESC keeps its part as Alt prefix and sequence start in this encoding too.
    expect_complete({"\033\202", {typed(0x82, alt)}}, ansi_bbs);
    expect_complete({"\377\033[D", {typed(0xFF), named(KeyName::left)}}, ansi_bbs);
}

// A terminal with the PC's font still reports a key by its Unicode code
// (CSI c u): the character is typed as its code page 437 byte where it has
// one, and refused with a beep where it has none, as in UTF-8; whole or
// byte by byte, and with a quiet time inside the report, alike.
TEST(KeyDecoder, Cp437TerminalsCharacterReportsAreUnicode) {
    constexpr KeyDecoder::Options ansi_bbs{.encoding = InputEncoding::cp437};
    // In the last case the [ follows a box-drawing byte and not an ESC, so it is plain text; the
    // real report begins only at the ESC.
    const Case cases[] = {
        {"\033[233u", {typed(130)}},                       // é
        {"\033[9731u", {named(KeyName::unmappable)}},      // a snowman
        {"\033[27;1;9731~", {named(KeyName::unmappable)}}, // modifyOtherKeys
        {"\033[97;5u", {typed(1)}},
        {"\263[\263\263\033[822u",
         {typed(0xB3), typed('['), typed(0xB3), typed(0xB3), named(KeyName::unmappable)}},
    };
    for (const Case& c : cases) {
        expect_complete(c, ansi_bbs);
        // A second decoder takes the same bytes one at a time, since expect_complete above tests
        // them only as a whole.
        KeyDecoder bytewise(ansi_bbs);
        Keys keys;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            const Keys got = bytewise.feed(c.bytes.substr(i, 1));
            keys.insert(keys.end(), got.begin(), got.end());
            // Each silence stays 70 ms short of the wait, so a report in progress must survive it
            // unbroken.
            const Keys waited = bytewise.elapse(KeyDecoder::escape_wait - milliseconds{70});
            keys.insert(keys.end(), waited.begin(), waited.end());
        }
        // Keys from feed and from elapse were gathered in order, so a report cut in two would show
        // up here as extra or different keys.
        EXPECT_EQ(keys, c.keys) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(KeyDecoder, UnknownAndMalformedSequencesAreSwallowedWhole) {
    // One such key stands for a whole unknown sequence, so its bytes do not end up in the text as
    // typed characters.
    const Key unknown = named(KeyName::other);
    // The decoder has to find the end of a sequence even when it does not know it. A final byte
    // ends it and is swallowed; a byte that cannot belong, such as a carriage return, ends it too
    // but is then decoded afresh. That is why ESC [ 1 ; 5 CR yields the unknown key and Enter.
    const Case cases[] = {
        {"\033[99~", {unknown}},
        {"\033[1;9A", {unknown}},      // Meta
        {"\033[?1;2c", {unknown}},     // a device attributes report
        {"\033[<0;10;20M", {unknown}}, // a mouse report
        {"\033[1 q", {unknown}},       // an intermediate byte
        {"\033[ A", {unknown}},        // intermediate bytes straight after CSI
        {"\033[!p", {unknown}},
        {"\033Oz", {unknown}},
        {"\033O12;7P", {unknown}},
        {"\033[[Z", {unknown}},
        {"\033\033[99~", {unknown}},
        {"\033[u", {unknown}},
        // Broken off by a byte that cannot stand in a sequence: that byte counts.
        {"\033[1;5\r", {unknown, typed(13)}},
        {"\033[1\033[A", {unknown, named(KeyName::up)}},
        {"\033[1;\303\251", {unknown, typed(130)}},
        {"\033O5\t", {unknown, typed(9)}},
        {"\033[[\r", {unknown, typed(13)}},
        // ESC [ or ESC O with nothing of a sequence after: Alt with [ or O.
        {"\033[\r", {typed('[', alt), typed(13)}},
        {"\033O\177", {typed('O', alt), typed(8)}},
        {"\033\033[\r", {typed(27), typed('[', alt), typed(13)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
    // A parameter of 1000 digits must neither overflow into some known key nor spill its digits as
    // text. The x shows that decoding resumes right after the final D.
    const std::string long_sequence = "\033[" + std::string(1000, '1') + ";5Dx";
    expect_complete({long_sequence, {unknown, typed('x')}});
}

// Checks that a sequence ends at exactly its last byte: the x after ESC [ 1 ; 5 D is typed, and
// sequences back to back do not run together.
TEST(KeyDecoder, SequencesAmongCharacters) {
    const Case cases[] = {
        {"ab\033[Acd", {typed('a'), typed('b'), named(KeyName::up), typed('c'), typed('d')}},
        {"\033[1;5Dx", {named(KeyName::left, ctrl), typed('x')}},
        {"\033[A\033[B\033OP", {named(KeyName::up), named(KeyName::down), named(KeyName::f1)}},
        {"\033[3~\177\r", {named(KeyName::del), typed(8), typed(13)}},
        {"\303\251\033[2$\342\202\254",
         {typed(130), named(KeyName::insert, shift), named(KeyName::unmappable)}},
    };
    for (const Case& c : cases) {
        expect_complete(c);
    }
}

TEST(KeyDecoder, SequenceSplitOverTwoFeeds) {
    KeyDecoder decoder(xterm);
    // The x is handed over at once, while the unfinished sequence behind it is held for the next
    // feed.
    EXPECT_EQ(decoder.feed("x\033[1;"), Keys{typed('x')});
    EXPECT_TRUE(decoder.pending());
    // The extra parentheses keep the comma between the two keys from splitting the macro's
    // arguments.
    EXPECT_EQ(decoder.feed("5Dy"), (Keys{named(KeyName::left, ctrl), typed('y')}));
    EXPECT_FALSE(decoder.pending());

    // A character cut in the middle is held in the same way as a sequence, and gives no key until
    // its second byte comes.
    EXPECT_EQ(decoder.feed("\303"), Keys{});
    EXPECT_EQ(decoder.feed("\251"), Keys{typed(130)});
}

TEST(KeyDecoder, EscWaitBoundary) {
    KeyDecoder decoder(xterm);
    EXPECT_EQ(decoder.feed("\033"), Keys{});
    EXPECT_TRUE(decoder.pending());
    // One millisecond short of the wait, the ESC may still begin a sequence, so nothing is
    // released.
    EXPECT_EQ(decoder.elapse(KeyDecoder::escape_wait - milliseconds(1)), Keys{});
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.elapse(KeyDecoder::escape_wait), Keys{typed(27)});
    EXPECT_FALSE(decoder.pending());
    // The Esc was given out once and is gone; further silence must not repeat it.
    EXPECT_EQ(decoder.elapse(KeyDecoder::escape_wait * 10), Keys{});

    // A sequence completed just inside the wait is still the sequence.
    EXPECT_EQ(decoder.feed("\033["), Keys{});
    EXPECT_EQ(decoder.elapse(KeyDecoder::escape_wait - milliseconds(1)), Keys{});
    EXPECT_EQ(decoder.feed("B"), Keys{named(KeyName::down)});
}

// How far the input got decides the result. ESC alone is the Esc key, ESC [ or ESC O is Alt with
// that character, and anything beyond that is one unknown key.
TEST(KeyDecoder, WhatWaitsWhenTheInputGoesQuiet) {
    const Key unknown = named(KeyName::other);
    EXPECT_EQ(decode_then_wait("\033"), Keys{typed(27)});
    // Two ESCs are two presses of Esc, not Esc with Alt.
    EXPECT_EQ(decode_then_wait("\033\033"), (Keys{typed(27), typed(27)}));
    EXPECT_EQ(decode_then_wait("a\033"), (Keys{typed('a'), typed(27)}));
    EXPECT_EQ(decode_then_wait("\033["), Keys{typed('[', alt)});
    EXPECT_EQ(decode_then_wait("\033O"), Keys{typed('O', alt)}); // Alt-Shift-O
    EXPECT_EQ(decode_then_wait("\033\033["), (Keys{typed(27), typed('[', alt)}));
    EXPECT_EQ(decode_then_wait("\033[1;5"), Keys{unknown});
    EXPECT_EQ(decode_then_wait("\033[["), Keys{unknown});
    EXPECT_EQ(decode_then_wait("\033O5"), Keys{unknown});
    EXPECT_EQ(decode_then_wait("\033[1 "), Keys{unknown});
    EXPECT_EQ(decode_then_wait("\303"), Keys{named(KeyName::unmappable)});
    EXPECT_EQ(decode_then_wait("\033\342\202"), Keys{named(KeyName::unmappable)});
}

TEST(KeySequences, EverySequenceOnceAndDecodedWholeOrByteByByte) {
    const auto table = key_sequences();
    ASSERT_FALSE(table.empty());
    const auto same_bytes = [](const KeySequence& a, const KeySequence& b) {
        return a.bytes == b.bytes;
    };
    // adjacent_find compares neighbours only, so this finds a repeat as long as equal byte strings
    // stand side by side, as they do in a table ordered by its bytes.
    EXPECT_EQ(std::adjacent_find(table.begin(), table.end(), same_bytes), table.end());
    for (const KeySequence& s : table) {
        SCOPED_TRACE(testing::PrintToString(s.bytes));
        // KeyName::other is the decoder's answer for unknown sequences, so an entry with it would
        // hide a gap in the table.
        EXPECT_NE(s.key.name, KeyName::other);
        expect_complete({s.bytes, {s.key}});
        KeyDecoder decoder(xterm);
        // No byte before the last may yield a key. That also rules out an entry which is the
        // beginning of a longer one and would fire too early. Writing i + 1 < size() avoids the
        // wrap-around that size() - 1 would have for an empty string.
        for (std::size_t i = 0; i + 1 < s.bytes.size(); ++i) {
            EXPECT_EQ(decoder.feed(s.bytes.substr(i, 1)), Keys{});
        }
        EXPECT_EQ(decoder.feed(s.bytes.substr(s.bytes.size() - 1)), Keys{s.key});
    }
}

// Goes the other way from the test above: it starts from the keys that are wanted and looks for at
// least one sequence for each, here 22 names with 4 modifier settings, or 88 keys.
TEST(KeySequences, EveryKeyOfTheEditorsTableCanBeReached) {
    std::vector<Key> reachable;
    for (const KeySequence& s : key_sequences()) {
        reachable.push_back(s.key);
    }
    const auto reached = [&](Key key) {
        return std::find(reachable.begin(), reachable.end(), key) != reachable.end();
    };
    const KeyName named_keys[] = {
        KeyName::up,  KeyName::down,    KeyName::left,      KeyName::right,  KeyName::home,
        KeyName::end, KeyName::page_up, KeyName::page_down, KeyName::insert, KeyName::del,
        KeyName::f1,  KeyName::f2,      KeyName::f3,        KeyName::f4,     KeyName::f5,
        KeyName::f6,  KeyName::f7,      KeyName::f8,        KeyName::f9,     KeyName::f10,
        KeyName::f11, KeyName::f12,
    };
    // No modifier and each one alone; combinations such as Shift-Ctrl are not required of the
    // table.
    const std::uint8_t single_modifiers[] = {0, shift, alt, ctrl};
    for (const KeyName name : named_keys) {
        for (const std::uint8_t modifiers : single_modifiers) {
            SCOPED_TRACE(testing::PrintToString(named(name, modifiers)));
            EXPECT_TRUE(reached(named(name, modifiers)));
        }
    }
    // Tab stands apart from the loop because only its shifted form is required here; plain Tab
    // arrives as the single byte 9.
    EXPECT_TRUE(reached(named(KeyName::tab, shift)));
}

// Turns the presses into their printed lines, so the tests below cover the split into bytes and
// the wording at once.
std::vector<std::string> lines(const std::vector<KeyPress>& presses) {
    std::vector<std::string> out;
    for (const KeyPress& press : presses) {
        out.push_back(format_key_press(press));
    }
    return out;
}

TEST(KeyPresses, EachKeyWithTheBytesThatMadeIt) {
    KeyPressSplitter splitter({});
    // Thirteen bytes make five presses. The two bytes of é stay together on one line, which gives
    // both its code page 437 number and its Unicode code.
    EXPECT_EQ(lines(splitter.feed("a\033[1;5D\033\033[Ab\303\251")),
              (std::vector<std::string>{
                  "61  ->  'a'",
                  "1b 5b 31 3b 35 44  ->  Ctrl-Left",
                  "1b 1b 5b 41  ->  Alt-Up",
                  "62  ->  'b'",
                  "c3 a9  ->  character 130 (U+00E9)",
              }));
    // After two ESCs it is still open whether Alt with a sequence follows. Only the a settles that
    // the first was the Esc key, so both keys come from one group of bytes and share a line.
    EXPECT_EQ(lines(splitter.feed("\033\033a")),
              std::vector<std::string>{"1b 1b 61  ->  Esc, Alt-a"});
}

TEST(KeyPresses, LoneEscWhenTheInputGoesQuiet) {
    KeyPressSplitter splitter({});
    // A lone ESC is held back just as in the decoder, so the caller must report the silence
    // through elapse to get it.
    EXPECT_TRUE(splitter.feed("\033").empty());
    EXPECT_TRUE(splitter.pending());
    EXPECT_EQ(lines(splitter.elapse(KeyDecoder::escape_wait)),
              std::vector<std::string>{"1b  ->  Esc"});
    EXPECT_FALSE(splitter.pending());
}

} // namespace
} // namespace mirl::platform
