/*
 * Checks the code page 437 tables in both directions and in each output mode. Expected glyphs come
 * from three sources: a literal for the control codes, the character's own value for printable
 * ASCII, and iconv for the bytes from 128 up. The way back from glyph to byte is then tested as a
 * round trip through cp437_glyph, so it leans on the first test for the glyphs being right.
 */
#include "platform/terminal/cp437.hpp"

#include <array>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string_view>

namespace mirl::platform {
namespace {

// The glyph of `byte` by the system's own table of code page 437 (iconv's
// IBM437), for the bytes it holds as graphic characters.
std::optional<char32_t> system_glyph(std::uint8_t byte) {
    const iconv_t convert = iconv_open("UTF-32LE", "IBM437");
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    std::array<unsigned char, 4> out{};
    // iconv moves the pointers and lowers the counts it is given, so it gets copies and the
    // buffers stay reachable.
    char* from = in;
    char* to = reinterpret_cast<char*>(out.data());
    std::size_t in_left = sizeof in;
    std::size_t out_left = out.size();
    const std::size_t done = iconv(convert, &from, &in_left, &to, &out_left);
    iconv_close(convert);
    if (done == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    // The lowest byte comes first: for 0xDB the output 88 25 00 00 becomes 0x2588. Naming the byte
    // order in UTF-32LE keeps out a byte order mark, which would fill all four bytes.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// The glyphs the PC shows for the control codes 1 to 31, and for 127.
constexpr std::u32string_view control_glyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

TEST(Cp437, EveryByteShowsThePcsGlyph) {
    for (int c = 1; c < 32; ++c) {
        EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(c)), control_glyphs[c - 1]) << c;
    }
    EXPECT_EQ(cp437_glyph(127), U'⌂');
    for (int c = 32; c < 127; ++c) {
        EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(c)), static_cast<char32_t>(c)) << c;
    }
    for (int c = 128; c < 256; ++c) {
        const auto byte = static_cast<std::uint8_t>(c);
        const auto expected = system_glyph(byte);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(expected) << "the system has no table of code page 437";
        EXPECT_EQ(cp437_glyph(byte), *expected) << c;
    }
}

// Typed characters come back as their bytes; the glyphs of control codes
// are never typed as one.
TEST(Cp437, TypedGlyphsAreTheirBytesAndNeverAControlCode) {
    for (int c = 32; c < 256; ++c) {
        const auto byte = static_cast<std::uint8_t>(c);
        // 127 lies inside the range but shows a control code's glyph, so it has no way back.
        if (c == 127) {
            EXPECT_EQ(cp437_from_unicode(cp437_glyph(byte)), std::nullopt);
            continue;
        }
        EXPECT_EQ(cp437_from_unicode(cp437_glyph(byte)), byte) << c;
    }
    for (const char32_t glyph : control_glyphs) {
        EXPECT_EQ(cp437_from_unicode(glyph), std::nullopt) << static_cast<int>(glyph);
    }
}

TEST(GlyphMode, EveryModeHasASafeFormForEachByte) {
    struct Case {
        GlyphMode mode;
        std::uint8_t c;
        const char* bytes;
    };
    // A control code gives its picture in utf8 but a question mark in the other two modes, never
    // the raw byte. Byte 0 is a space in all three.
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
        // The braces widen the byte to int, so a failure prints its number and not a character.
        EXPECT_EQ(encoded_glyphs(c.mode)[c.c].view(), c.bytes)
            << static_cast<int>(c.mode) << ": " << int{c.c};
    }
}

} // namespace
} // namespace mirl::platform
