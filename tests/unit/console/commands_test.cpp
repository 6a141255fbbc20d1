/*
 * Runs command lines through run_command against a TestConsole whose fake processes record each
 * start instead of launching anything. Tests set the cursor, the named interpreter, the scripted
 * output or the start result first, because run_command reads them during the call. Afterwards
 * they compare the recorded path and arguments, the screen model and the display's counters.
 * error_of turns a thrown RunTimeError into its number, so success and failure can be compared as
 * plain values.
 */
#include "console/commands.hpp"
#include "console/run_time_error.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mirl {
namespace {

using platform::SpawnResult;
using test::FakeProcesses;
using test::TestConsole;

std::optional<int> error_of(TestConsole& t, std::string_view line) {
    try {
        run_command(t.console, line);
    } catch (const RunTimeError& error) {
        return error.number;
    }
    return std::nullopt;
}

TEST(RunCommand, RunsUpTo124CharactersAndRefuses125BeforeAnything) {
    TestConsole t;
    // "TYPE " is 5 characters, so 119 more make exactly 124.
    const std::string longest = "TYPE " + std::string(119, 'A');
    ASSERT_EQ(longest.size(), 124U);
    EXPECT_EQ(error_of(t, longest), std::nullopt);
    ASSERT_EQ(t.processes.calls.size(), 1U);
    EXPECT_EQ(t.processes.calls[0].arguments, (std::vector<std::string>{"/C", longest}));

    TestConsole refused;
    const TextScreen before = refused.console.screen;
    // The 125th character gives error 5 before any effect: no process is started, no frame is
    // presented and the cells stay as they were.
    EXPECT_EQ(error_of(refused, longest + "A"), 5);
    EXPECT_TRUE(refused.processes.calls.empty());
    EXPECT_EQ(refused.display.presents, 0);
    EXPECT_EQ(refused.console.screen.cells, before.cells);
}

TEST(RunCommand, RunsTheNamedInterpreterOrTheBuiltInOne) {
    struct Case {
        std::optional<std::string> named;
        std::string path;
    };
    const Case cases[] = {
        {std::nullopt, std::string(FakeProcesses::default_interpreter)},
        {"/opt/board tools/command.sh", "/opt/board tools/command.sh"},
    };
    for (const Case& c : cases) {
        TestConsole t;
        t.processes.interpreter = c.named;
        run_command(t.console, "DEL MIRL_APP.TXT > NUL");
        ASSERT_EQ(t.processes.calls.size(), 1U);
        EXPECT_EQ(t.processes.calls[0].path, c.path);
        // The whole line, redirection included, stays one argument after /C. The interpreter's
        // path is also kept whole, blank and all.
        EXPECT_EQ(t.processes.calls[0].arguments,
                  (std::vector<std::string>{"/C", "DEL MIRL_APP.TXT > NUL"}));
        // Only a child of its own may have drawn on the terminal.
        EXPECT_EQ(t.display.repaints, c.named ? 1 : 0);
    }
}

// Without a command there is no /C either, so the argument list is empty.
TEST(RunCommand, AnEmptyLineStartsTheInterpreterWithNoArguments) {
    TestConsole t;
    run_command(t.console, "");
    ASSERT_EQ(t.processes.calls.size(), 1U);
    EXPECT_TRUE(t.processes.calls[0].arguments.empty());
}

TEST(RunCommand, OutputLandsAtTheVisibleCursorAndIsShownAsItArrives) {
    TestConsole t;
    t.screen().cursor_row = 5;
    t.screen().write_text("Question:");
    bool cursor_shown = false;
    // The check runs while the fake process is running. The prompt has 9 characters, so the cursor
    // must show in column 10; the flag stays false if the hook is never reached.
    t.processes.on_run = [&] {
        const platform::VideoFrame& shown = t.display.last;
        cursor_shown = shown.cursor_visible && shown.cursor_row == 5 && shown.cursor_column == 10;
    };
    t.processes.output = "AB\r\nCD\r\n\a";
    run_command(t.console, "TYPE MIRL_APP.TXT");

    EXPECT_TRUE(cursor_shown);
    EXPECT_EQ(t.row_text(5).substr(0, 11), "Question:AB");
    EXPECT_EQ(t.row_text(6).substr(0, 3), "CD ");
    EXPECT_EQ(t.screen().cursor_row, 7);
    EXPECT_EQ(t.screen().cursor_column, 1);
    EXPECT_FALSE(t.screen().cursor_visible);
    EXPECT_EQ(t.display.last.cells[5], t.screen().cells[5]);
    EXPECT_EQ(t.display.beeps, 1);
}

TEST(RunCommand, OutputEndingOnLine25GetsOneLineEnd) {
    TestConsole t;
    t.screen().cursor_row = 24;
    t.processes.output = "a\r\nb";
    run_command(t.console, "TYPE MIRL_APP.TXT");

    EXPECT_EQ(t.screen().cursor_row, 24);
    EXPECT_EQ(t.screen().cursor_column, 1);
    EXPECT_EQ(t.row_text(23)[0], 'a');
    EXPECT_EQ(t.row_text(24), std::string(80, ' '));
    EXPECT_EQ(t.row_text(25)[0], 'b');
}

TEST(RunCommand, NothingWrittenLeavesTheCursorWhereItWas) {
    TestConsole t;
    t.screen().cursor_row = 8;
    t.screen().write_text("Again? ");
    // With no output no line end is added, so the cursor stays in column 8, right after the 7
    // characters of the prompt.
    run_command(t.console, "DEL MIRL_APP.TXT > NUL");
    EXPECT_EQ(t.screen().cursor_row, 8);
    EXPECT_EQ(t.screen().cursor_column, 8);
}

TEST(RunCommand, AnInterpreterThatCannotStartIsAnErrorAfterTheConsoleIsBack) {
    const std::pair<SpawnResult, std::optional<int>> cases[] = {
        {SpawnResult::started, std::nullopt},
        {SpawnResult::out_of_memory, 7},
        {SpawnResult::failed, 5},
    };
    for (const auto& [result, error] : cases) {
        TestConsole t;
        t.processes.interpreter = "/nowhere/interpreter";
        t.processes.result = result;
        EXPECT_EQ(error_of(t, "TYPE MIRL_APP.TXT"), error);
        EXPECT_FALSE(t.screen().cursor_visible);
        // The repaint and the hidden cursor are expected for failed starts too, so the error must
        // not skip restoring the console.
        EXPECT_EQ(t.display.repaints, 1);
    }
}

} // namespace
} // namespace mirl
