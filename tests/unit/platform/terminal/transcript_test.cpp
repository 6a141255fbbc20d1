#include "console/text_screen.hpp"
#include "platform/terminal/transcript.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace mirl {
namespace {

// The model and the transcript of what it showed at each sync, told of the
// scrolls and clears between them as the transcript display is.
struct Record : platform::ScreenRecord {
    TextScreen screen;
    platform::TextTranscript transcript;
    std::string text;

    explicit Record(bool live = false) : transcript("\n", live) {
        screen.reset();
        screen.record = this;
        transcript.reset(text);
        sync();
    }
    void note_scroll_off(const platform::FrameLine& line) override {
        transcript.scroll_off(line, text);
    }
    void note_clear(const platform::VideoFrame& frame) override { transcript.clear(frame, text); }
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
    EXPECT_EQ(record.finish().substr(record.text.rfind("second")),
              "second\n" + std::string(23, '\n') + "1       2       3       4       5       " +
                  "6       7       8       9       10\n\f\n");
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
    record.screen.write_text("\x01\x1b\xdb\x7f");
    record.sync();
    EXPECT_EQ(record.finish(), "\u263A\u2190\u2588\u2302\n\f\n");
}

// Lines that scroll off are written at once, so that no more than one screen
// is ever held; empty ones wait for a line with text, as at a screen's end.
TEST(TextTranscript, ScrolledOffLinesGoOutAtOnce) {
    Record record;
    record.screen.print_text("kept", true);
    for (int row = 1; row <= 26; ++row) {
        record.screen.print_text("", true);
        record.sync();
    }
    EXPECT_EQ(record.text, "kept\n") << "the empty lines that followed wait";
    record.screen.print_text("after", true);
    record.sync();
    record.screen.clear_screen();
    record.sync();
    EXPECT_EQ(record.text, "kept\n" + std::string(26, '\n') + "after\n\f\n");
    Record blank_end;
    blank_end.screen.print_text("only", true);
    for (int row = 1; row <= 30; ++row) {
        blank_end.screen.print_text("", true);
        blank_end.sync();
    }
    EXPECT_EQ(blank_end.finish(), "only\n\f\n") << "trailing empty lines are dropped";
}

// Between two syncs a command's output may scroll off lines it wrote itself,
// and an answer on line 24 may scroll the window just before the next
// screen is cleared: each line is written as it stood when it left, the
// same whether the record is live or not.
TEST(TextTranscript, LinesAreWrittenAsTheyStoodWhenTheyLeft) {
    const std::string key_line = "1       2       3       4       5       6       7       8       9"
                                 "       10";
    std::string file_lines;
    std::string typed;
    for (int line = 1; line <= 30; ++line) {
        file_lines += "file " + std::to_string(line) + '\n';
        typed += "file " + std::to_string(line) + "\r\n";
    }
    struct Case {
        const char* name;
        std::function<void(Record&)> steps;
        std::string want;
    };
    const Case cases[] = {
        {"thirty lines of a command's output in one write",
         [&typed](Record& record) {
             record.screen.print_text("Title", true);
             record.screen.print_text("", true);
             record.sync();
             record.screen.teletype_write(typed);
             record.sync();
         },
         "Title\n\n" + file_lines + "\f\n"},
        {"an answer on line 24 with the function-key line on, then a clear",
         [](Record& record) {
             record.screen.toggle_key_line();
             record.screen.print_text("Title", true);
             for (int row = 2; row < 24; ++row) {
                 record.screen.print_text("", true);
             }
             record.screen.write_text("Code:  AKCS");
             record.sync();
             record.screen.new_line();
         },
         "Title\n" + std::string(22, '\n') + "Code:  AKCS\n\n" + key_line + "\n\f\n"},
    };
    for (const bool live : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (live ? ", live" : ""));
            Record record(live);
            c.steps(record);
            record.screen.clear_screen();
            record.sync();
            EXPECT_EQ(record.text, c.want);
        }
    }
}

// Live: the line the cursor is on goes out at every sync, what was typed and
// taken back with it, each other line once the cursor has left it.
TEST(TextTranscript, LiveRecordShowsThePromptAndTheEcho) {
    Record record(true);
    record.screen.print_text("Title", true);
    record.screen.print_text("", true);
    record.screen.write_text("Name:  ");
    record.sync();
    EXPECT_EQ(record.text, "Title\n\nName:  ");
    record.screen.write_text("abx");
    record.sync();
    record.screen.cursor_column -= 1;
    record.screen.write_text(" ");
    record.screen.cursor_column -= 1;
    record.sync();
    record.screen.write_text("c");
    record.sync();
    EXPECT_EQ(record.text, "Title\n\nName:  abx\b \bc");
    record.screen.new_line();
    record.screen.write_text("Next:  ");
    record.sync();
    EXPECT_EQ(record.text, "Title\n\nName:  abx\b \bc\nNext:  ");
    record.screen.new_line();
    record.sync();
    EXPECT_EQ(record.finish(), "Title\n\nName:  abx\b \bc\nNext:  \n\f\n");
}

// Esc takes the whole typed text back; a text in the middle changes from
// the first glyph that differs.
TEST(TextTranscript, LiveRecordTakesBackWhatChanged) {
    Record record(true);
    record.screen.write_text("P: hello");
    record.sync();
    record.screen.cursor_column = 4;
    record.screen.write_text("     ");
    record.screen.cursor_column = 4;
    record.sync();
    EXPECT_EQ(record.text, "P: hello\b\b\b\b\b     \b\b\b\b\b");
    record.screen.write_text("help");
    record.sync();
    record.screen.cursor_column = 7;
    record.screen.write_text("o");
    record.sync();
    EXPECT_EQ(record.text.substr(record.text.size() - 6), "help\bo");
}

} // namespace
} // namespace mirl
