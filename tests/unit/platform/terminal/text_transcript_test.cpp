/*
 * Drives a text screen and its transcript in step and compares the text written. Printing changes
 * the screen alone; a sync hands its frame to the transcript, which writes a standing screen out
 * once it has been cleared or the record is finished. A screen written out ends in a form feed and
 * a line feed.
 */
#include "console/text_screen.hpp"
#include "platform/terminal/text_transcript.hpp"

#include <gtest/gtest.h>
#include <string>

namespace mirl {
namespace {

// The model and the transcript of what it showed at each sync.
struct Record {
    TextScreen screen;
    platform::TextTranscript transcript;
    std::string text;

    Record() {
        screen.reset();
        transcript.reset(text);
        sync();
    }
    // The scroll is emptied only after present has had the frame, so the next sync does not start
    // with rows already handed over.
    void sync() {
        transcript.present(screen.frame(), text);
        screen.scroll = {};
    }
    const std::string& finish() {
        transcript.finish(text);
        return text;
    }
};

TEST(TextTranscript, EachScreenIsWrittenWhenItIsClearedAndAtTheEnd) {
    Record record;
    record.screen.clear_screen();
    record.screen.set_colours(14, 1);
    record.screen.print_text("MIRLList Application Generator", false);
    // 30 + 24 + 6 + 20 characters fill the 80 columns, and the trailing 20 spaces are not written.
    record.screen.print_text(std::string(24, ' ') + "credit" + std::string(20, ' '), true);
    record.screen.print_text("", true);
    record.screen.print_text("Name of BBS? ", false);
    record.sync();
    EXPECT_EQ(record.text, "") << "a screen still standing is not written yet";
    record.screen.clear_screen();
    record.screen.print_text("second", true);
    record.sync();
    EXPECT_EQ(record.text, "MIRLList Application Generator" + std::string(24, ' ') +
                               "credit\n\nName of BBS?\n\f\n");
    record.screen.toggle_key_line();
    record.sync();
    // The key line is on row 25, so rows 2 to 24 give the 23 empty lines.
    EXPECT_EQ(record.finish().substr(record.text.rfind("second")),
              "second\n" + std::string(23, '\n') + "1       2       3       4       5       " +
                  "6       7       8       9       10\n\f\n");
    // A copy, because finish returns a reference to the same string.
    const std::string once = record.text;
    EXPECT_EQ(record.finish(), once) << "the last screen is written once";
}

TEST(TextTranscript, LinesThatScrolledOffComeFirst) {
    Record record;
    for (int row = 1; row <= 30; ++row) {
        record.screen.print_text("line " + std::to_string(row), true);
        if (row % 4 == 0) {
            record.sync();
        }
    }
    record.sync();
    std::string want;
    for (int row = 1; row <= 30; ++row) {
        want += "line " + std::to_string(row) + '\n';
    }
    EXPECT_EQ(record.finish(), want + "\f\n");
}

TEST(TextTranscript, GlyphsAreUtf8AndBlankScreensAreLeftOut) {
    Record record;
    record.screen.clear_screen();
    record.sync();
    record.screen.clear_screen();
    // 0x1b comes out as an arrow glyph, not as an escape.
    record.screen.write_text("\x01\x1b\xdb\x7f");
    record.sync();
    EXPECT_EQ(record.finish(), "\u263A\u2190\u2588\u2302\n\f\n");
}

} // namespace
} // namespace mirl
