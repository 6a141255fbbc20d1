/*
 * Checks what append_glyph sends for a screen byte in each of three glyph modes: the UTF-8 form of
 * the character, the raw byte, or plain ASCII. A byte that the mode cannot show becomes a question
 * mark or a blank, so each one still fills one column.
 */
#include "platform/terminal/glyph_mode.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl::platform {
namespace {

TEST(GlyphMode, EveryModeHasASafeFormForEachByte) {
    struct Case {
        GlyphMode mode;
        std::uint8_t c;
        const char* bytes;
    };
    // In cp437 mode 0x1B and 0x0A would act as escape and line feed if sent raw. 0xFF is a blank
    // in the code page, so ASCII shows a space for it.
    const Case cases[] = {
        {GlyphMode::utf8, 'A', "A"},       {GlyphMode::utf8, 0x00, " "},
        {GlyphMode::utf8, 0x01, "\u263A"}, {GlyphMode::utf8, 0x0D, "\u266A"},
        {GlyphMode::utf8, 0x1B, "\u2190"}, {GlyphMode::utf8, 0x7F, "\u2302"},
        {GlyphMode::utf8, 0xDB, "\u2588"}, {GlyphMode::utf8, 0xFF, "\u00A0"},
        {GlyphMode::cp437, 'A', "A"},      {GlyphMode::cp437, 0xDB, "\xDB"},
        {GlyphMode::cp437, 0x00, " "},     {GlyphMode::cp437, 0x1B, "?"},
        {GlyphMode::cp437, 0x0A, "?"},     {GlyphMode::cp437, 0x7F, "?"},
        {GlyphMode::ascii, 'A', "A"},      {GlyphMode::ascii, 0xDB, "?"},
        {GlyphMode::ascii, 0x07, "?"},     {GlyphMode::ascii, 0x00, " "},
        {GlyphMode::ascii, 0xFF, " "},     {GlyphMode::ascii, 0x7F, "?"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_glyph(out, c.mode, c.c);
        EXPECT_EQ(out, c.bytes) << static_cast<int>(c.mode) << ": " << int{c.c};
    }
}

} // namespace
} // namespace mirl::platform
