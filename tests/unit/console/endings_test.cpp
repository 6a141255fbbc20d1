#include "console/endings.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirl {
namespace {

class FakeFiles : public platform::OpenFiles {
  public:
    std::vector<std::string>& log;
    std::optional<RunTimeError> failure;
    int closes = 0;

    explicit FakeFiles(std::vector<std::string>& shared_log) : log(shared_log) {}

    void close_open_files() override {
        log.push_back("close");
        ++closes;
        if (failure) {
            throw *std::exchange(failure, std::nullopt);
        }
    }
};

struct EndingConsole {
    std::vector<std::string> log;
    test::ScriptedKeys keys;
    test::RecordingDisplay display;
    test::FakeProcesses processes;
    FakeFiles files{log};
    Console console{TextScreen{}, display, keys, processes};

    explicit EndingConsole(bool at_terminal) {
        console.screen.reset();
        console.display_taken = true;
        console.console_is_terminal = at_terminal;
        console.open_files = &files;
        keys.log = &log;
        keys.queue = {platform::typed('a'), platform::typed('b')};
        keys.during_moment = {platform::typed('c')};
        keys.later = platform::typed('z');
    }

    std::string row(int r) const { return test::trimmed_line_text(console.screen, r); }
    // The typed text of an answer on line 3, the cursor right after it.
    void answer_on_line_3(std::string_view text) {
        console.screen.cursor_row = 3;
        console.screen.write_text(text);
    }
    int end(Ending ending) {
        return run_end_sequence(console, ending, std::chrono::milliseconds{0});
    }
};

const RunTimeError disk_full{61, 0x0001ABCD};

TEST(FatalErrorReport, HasTheFixedFormWithUpperCaseAddress) {
    struct Case {
        RunTimeError error;
        std::string_view report;
    };
    const Case cases[] = {
        {disk_full, "\r\nDisk full in module DIREVAD  at address 0001:ABCD\r\n"},
        {{5, 0}, "\r\nIllegal function call in module DIREVAD  at address 0000:0000\r\n"},
        {{99, 0xFFFFFFFF}, "\r\nUnprintable error in module DIREVAD  at address FFFF:FFFF\r\n"},
        {{62, 0x00A0000F},
         "\r\nInput past end of file in module DIREVAD  at address 00A0:000F\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fatal_error_report(c.error), c.report);
    }
}

// Every number the program raises has its own text; any other number, in
// range or not, is reported as "Unprintable error".
TEST(FatalErrorReport, NamesEveryRunTimeErrorByItsText) {
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {
        {5, "Illegal function call"}, {7, "Out of memory"},       {25, "Device fault"},
        {57, "Device I/O error"},     {61, "Disk full"},          {62, "Input past end of file"},
        {67, "Too many files"},       {68, "Device unavailable"}, {70, "Permission denied"},
        {71, "Disk not ready"},       {72, "Disk-media error"},   {75, "Path/File access error"},
        {76, "Path not found"},       {255, "Unprintable error"}, {1, "Unprintable error"},
        {6, "Unprintable error"},     {69, "Unprintable error"},  {254, "Unprintable error"},
        {0, "Unprintable error"},     {256, "Unprintable error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fatal_error_report({c.number, 0x00120034}),
                  "\r\n" + std::string(c.text) + " in module DIREVAD  at address 0012:0034\r\n")
            << c.number;
    }
}

TEST(EndSequence, FatalAtTerminalReportsThenWaitsForAFreshKey) {
    EndingConsole t(true);
    t.answer_on_line_3("Name: abc");
    EXPECT_EQ(t.end({EndingKind::fatal, disk_full}), 61);

    EXPECT_EQ(t.row(3), "Name: abc");
    EXPECT_EQ(t.row(4), "Disk full in module DIREVAD  at address 0001:ABCD");
    EXPECT_EQ(t.row(5), "");
    EXPECT_EQ(t.row(6), "Hit any key to return to system");
    EXPECT_EQ(t.row(7), "");
    EXPECT_EQ(t.console.screen.cursor_row, 7);
    EXPECT_EQ(t.console.screen.cursor_column, 1);
    // Files first; keys typed before and during the moment are thrown away and
    // the one key read afterwards is the fresh one.
    const std::vector<std::string> expected{"close", "wait", "discard", "read"};
    EXPECT_EQ(t.log, expected);
    EXPECT_FALSE(t.keys.later.has_value());
    EXPECT_EQ(t.display.last.cells, t.console.screen.frame().cells);
}

// The screen stands for a short moment before the key wait. A key typed in
// that moment does not end it: the wait goes on for what is left, and the key
// is thrown away.
TEST(EndSequence, TheKeyWaitFollowsAMomentThatKeysDoNotShorten) {
    using std::chrono::milliseconds;
    EndingConsole t(true);
    EXPECT_EQ(run_end_sequence(t.console, {EndingKind::brk}), 0);

    // The key typed 100 ms into the moment ends the first wait; the second
    // waits for the rest.
    const std::vector<milliseconds> limits{key_wait_moment, key_wait_moment - milliseconds{100}};
    EXPECT_EQ(t.keys.waits, limits);
    milliseconds waited{0};
    for (const milliseconds lasted : t.keys.lasted) {
        waited += lasted;
    }
    EXPECT_EQ(waited, key_wait_moment);
    EXPECT_GE(waited, milliseconds{100}) << "a moment long enough to be seen";
    const std::vector<std::string> last{"discard", "read"};
    EXPECT_EQ(std::vector(t.log.end() - 2, t.log.end()), last);
    EXPECT_FALSE(t.keys.later.has_value()) << "the fresh key ended the wait";
}

TEST(EndSequence, FatalWithRedirectedStreamsOnlyReports) {
    EndingConsole t(false);
    t.answer_on_line_3("Name: abc");
    EXPECT_EQ(t.end({EndingKind::fatal, disk_full}), 61);

    EXPECT_EQ(t.row(4), "Disk full in module DIREVAD  at address 0001:ABCD");
    EXPECT_EQ(t.row(5), "");
    EXPECT_EQ(t.console.screen.cursor_row, 5);
    EXPECT_EQ(t.log, std::vector<std::string>{"close"});
}

// A failure before the display was reset (the file at start-up): the report
// goes out as plain text where the terminal's cursor stands, and nothing of
// the screen model is drawn over what the terminal showed.
TEST(EndSequence, FatalBeforeTheDisplayResetIsPlainText) {
    EndingConsole t(true);
    t.console.display_taken = false;
    EXPECT_EQ(t.end({EndingKind::fatal, disk_full}), 61);

    EXPECT_EQ(t.display.plain, "\r\nDisk full in module DIREVAD  at address 0001:ABCD\r\n"
                               "\r\nHit any key to return to system\r\n");
    EXPECT_EQ(t.display.presents, 0);
    const std::vector<std::string> expected{"close", "wait", "discard", "read"};
    EXPECT_EQ(t.log, expected);
}

// Where standard error shows in the picture, the causes of the errors wait
// for the terminal to be given back, in the order met, as plain text; the
// report's screen stays exact.
TEST(EndSequence, CausesThatWouldLandInThePictureWaitForItsEnd) {
    EndingConsole t(true);
    t.console.error_in_picture = true;
    t.files.failure = RunTimeError{61, 0x0001ABCD, "MIRL_APP.TXT could not be closed: Disk full"};
    t.answer_on_line_3("Selection:  1");
    const RunTimeError no_interpreter{5, 0x10, "COMSPEC=/x\x1b[2J could not be started"};
    EXPECT_EQ(t.end({EndingKind::fatal, no_interpreter}), 5);

    const std::vector<std::string> rows{
        "Selection:  1",
        "Illegal function call in module DIREVAD  at address 0000:0010",
        "",
        "Disk full in module DIREVAD  at address 0001:ABCD",
        "",
        "Hit any key to return to system",
        ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(t.row(3 + static_cast<int>(i)), rows[i]) << "line " << 3 + i;
    }
    EXPECT_EQ(t.console.held_error_lines, "mirlapp: COMSPEC=/x[2J could not be started\n"
                                          "mirlapp: MIRL_APP.TXT could not be closed: Disk full\n");
}

TEST(EndSequence, BreakFollowsTheTypedTextAndWaitsOnTheNextLine) {
    EndingConsole t(true);
    t.answer_on_line_3("Selection:  hello");
    EXPECT_EQ(t.end({EndingKind::brk}), 0);

    EXPECT_EQ(t.row(3), "Selection:  hello*Break*");
    EXPECT_EQ(t.row(4), "Hit any key to return to system");
    EXPECT_EQ(t.console.screen.cursor_row, 5);
    const std::vector<std::string> expected{"discard", "close", "wait", "discard", "read"};
    EXPECT_EQ(t.log, expected);
}

// While the size message stands in place of the picture, a break has nothing
// to wait under and ends at once, "*Break*" in the picture all the same; a
// fatal error still waits, its report there to be seen once the window grows,
// and any key leaves.
TEST(EndSequence, ABreakUnderTheSizeMessageTakesNoKey) {
    struct Case {
        EndingKind kind;
        std::vector<std::string> rows; // lines 3 onwards
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {EndingKind::brk, {"Selection:  hello*Break*", ""}, {"discard", "close"}},
        {EndingKind::fatal,
         {"Selection:  hello", "Disk full in module DIREVAD  at address 0001:ABCD", "",
          "Hit any key to return to system"},
         {"close", "wait", "discard", "read"}},
    };
    for (const Case& c : cases) {
        EndingConsole t(true);
        t.display.fits_now = false;
        t.answer_on_line_3("Selection:  hello");
        t.end({c.kind, disk_full});

        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.row(3 + static_cast<int>(i)), c.rows[i]) << "line " << 3 + i;
        }
        EXPECT_EQ(t.log, c.log);
    }
}

TEST(EndSequence, NormalEndShowsNothingAndTakesNoKey) {
    EndingConsole t(true);
    t.answer_on_line_3("Thank you");
    const TextScreen before = t.console.screen;
    EXPECT_EQ(t.end({EndingKind::normal}), 0);

    EXPECT_EQ(t.console.screen.cells, before.cells);
    EXPECT_EQ(t.console.screen.cursor_column, before.cursor_column);
    EXPECT_EQ(t.log, std::vector<std::string>{"close"});
}

TEST(EndSequence, AFileThatFailsToCloseMakesTheEndingFatalOnce) {
    struct Case {
        EndingKind kind;
        std::vector<std::string> rows; // lines 3 onwards
        int status;
    };
    const Case cases[] = {
        {EndingKind::normal,
         {"Thank you", "Disk full in module DIREVAD  at address 0001:ABCD", "",
          "Hit any key to return to system"},
         61},
        {EndingKind::brk,
         {"Thank you*Break*", "Disk full in module DIREVAD  at address 0001:ABCD", "",
          "Hit any key to return to system"},
         61},
        // The first error keeps the status; the second is reported as well.
        {EndingKind::fatal,
         {"Thank you", "Input past end of file in module DIREVAD  at address 0000:0010", "",
          "Disk full in module DIREVAD  at address 0001:ABCD", "",
          "Hit any key to return to system"},
         62},
    };
    for (const Case& c : cases) {
        EndingConsole t(true);
        t.files.failure = disk_full;
        t.answer_on_line_3("Thank you");
        EXPECT_EQ(t.end({c.kind, RunTimeError{62, 0x10}}), c.status);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.row(3 + static_cast<int>(i)), c.rows[i]) << "line " << 3 + i;
        }
        EXPECT_EQ(t.files.closes, 1);
    }
}

TEST(EndSequence, SwitchesTheKeyLineOffBeforeGivingTheDisplayBack) {
    EndingConsole t(false);
    t.console.screen.toggle_key_line();
    t.end({EndingKind::normal});

    EXPECT_FALSE(t.console.screen.key_line_on);
    EXPECT_EQ(t.row(25), "");
    EXPECT_EQ(t.display.last.cells[24], t.console.screen.frame().cells[24]);
}

TEST(EndSequence, EndOfInputEndsTheKeyWait) {
    EndingConsole t(true);
    t.keys.later.reset();
    EXPECT_EQ(t.end({EndingKind::brk}), 0);
    EXPECT_EQ(t.log.back(), "read");
}

} // namespace
} // namespace mirl
