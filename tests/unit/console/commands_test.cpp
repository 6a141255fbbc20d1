#include "console/commands.hpp"
#include "console/run_time_error.hpp"
#include "fakes.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mirl {
namespace {

using platform::SpawnResult;
using test::FakeProcesses;
using test::TestConsole;

// Sets or removes one environment variable for the life of a test.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedVariable() { set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

std::optional<int> error_of(TestConsole& t, std::string_view line) {
    try {
        run_command(t.console, line);
    } catch (const RunTimeError& error) {
        return error.number;
    }
    return std::nullopt;
}

TEST(FindComspec, TakesTheFirstExactUpperCaseEntryVerbatim) {
    struct Case {
        std::vector<const char*> environment;
        std::optional<std::string> interpreter;
    };
    const Case cases[] = {
        {{"PATH=/bin", "COMSPEC=/opt/my shell/cmd=x "}, "/opt/my shell/cmd=x "},
        {{"COMSPEC=/first", "COMSPEC=/second"}, "/first"},
        {{"COMSPEC="}, ""},
        {{"comspec=/lower"}, std::nullopt},
        {{"ComSpec=/mixed", "XCOMSPEC=/x", "COMSPEC2=/y", "COMSPEC"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<const char*> environment = c.environment;
        environment.push_back(nullptr);
        EXPECT_EQ(find_comspec(environment.data()), c.interpreter);
    }
}

TEST(RunCommand, RunsUpTo124CharactersAndRefuses125BeforeAnything) {
    const ScopedVariable comspec("COMSPEC", std::nullopt);
    TestConsole t;
    const std::string longest = "TYPE " + std::string(119, 'A');
    ASSERT_EQ(longest.size(), 124U);
    EXPECT_EQ(error_of(t, longest), std::nullopt);
    ASSERT_EQ(t.processes.calls.size(), 1U);
    EXPECT_EQ(t.processes.calls[0].arguments, (std::vector<std::string>{"/C", longest}));

    TestConsole refused;
    const TextScreen before = refused.console.screen;
    EXPECT_EQ(error_of(refused, longest + "A"), 5);
    EXPECT_TRUE(refused.processes.calls.empty());
    EXPECT_EQ(refused.display.presents, 0);
    EXPECT_EQ(refused.console.screen.cells, before.cells);
}

TEST(RunCommand, ChoosesTheInterpreterByTheExactName) {
    struct Case {
        std::optional<std::string> upper;
        std::optional<std::string> lower;
        std::string path;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::string(FakeProcesses::default_interpreter)},
        {std::nullopt, "/bin/lower", std::string(FakeProcesses::default_interpreter)},
        {"/opt/board tools/command.sh", std::nullopt, "/opt/board tools/command.sh"},
    };
    for (const Case& c : cases) {
        const ScopedVariable upper("COMSPEC", c.upper);
        const ScopedVariable lower("comspec", c.lower);
        TestConsole t;
        run_command(t.console, "DEL MIRL_APP.TXT > NUL");
        ASSERT_EQ(t.processes.calls.size(), 1U);
        EXPECT_EQ(t.processes.calls[0].path, c.path);
        EXPECT_EQ(t.processes.calls[0].arguments,
                  (std::vector<std::string>{"/C", "DEL MIRL_APP.TXT > NUL"}));
        // Only a child of its own may have drawn on the terminal.
        EXPECT_EQ(t.display.repaints, c.upper ? 1 : 0);
    }
}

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
        const ScopedVariable comspec("COMSPEC", "/nowhere/interpreter");
        TestConsole t;
        t.processes.result = result;
        EXPECT_EQ(error_of(t, "TYPE MIRL_APP.TXT"), error);
        EXPECT_FALSE(t.screen().cursor_visible);
        EXPECT_EQ(t.display.repaints, 1);
    }
}

} // namespace
} // namespace mirl
