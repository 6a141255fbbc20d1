#include "app_session.hpp"
#include "job_shell.hpp"
#include "worked_example.hpp"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace mirl::e2e {
namespace {

constexpr std::string_view first_prompt = "Name of BBS      :  ";
constexpr int first_prompt_row = 13;

// Ends whatever the program waits for at its first answer or key: Ctrl-C,
// then any key under "Hit any key to return to system".
ExitStatus finish(PtySession& app) {
    return app.type_until_exit("\x03");
}

// The window shrunk below 80x24 at the first answer, then Ctrl-C, which
// leaves as the size message says.
ExitStatus ctrl_c_in_a_shrunk_window(PtySession& app) {
    app.resize(60, 20);
    app.wait_for_text("Make the window larger, or press Ctrl-C to leave.");
    app.wait_quiet();
    app.type("\x03");
    return app.wait_exit();
}

const std::regex access_error_report = report_line("Path/File access error");

TEST(Endings, EachEndingAtAnAnswerLeavesTheTerminalAsFound) {
    struct Case {
        const char* name;
        void (*act)(PtySession&);
        std::string_view line; // stands on the last screen
    };
    const Case cases[] = {
        {"normal end",
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.type("y\r");
         },
         "Your application form for the MIRLList has been saved under the name"},
        // Ctrl-C with the cursor inside the typed text: *Break* after all of it.
        {"Ctrl-C",
         [](PtySession& app) {
             app.type("hello\x1b[D\x1b[D");
             app.wait_quiet();
             app.type("\x03");
             app.wait_for_text(hit_any_key);
             EXPECT_EQ(app.row_text(first_prompt_row), std::string(first_prompt) + "hello*Break*");
             EXPECT_EQ(app.row_text(first_prompt_row + 1), hit_any_key);
         },
         "hello*Break*"},
        {"SIGINT from outside",
         [](PtySession& app) {
             ::kill(app.pid(), SIGINT);
             app.wait_for_text(hit_any_key);
             EXPECT_EQ(app.row_text(first_prompt_row), std::string(first_prompt) + "*Break*");
             EXPECT_EQ(app.row_text(first_prompt_row + 1), hit_any_key);
         },
         "*Break*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app = start_in(dir);
        app.wait_for_text("Name of BBS      :");
        app.wait_quiet();
        c.act(app);
        EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_TRUE(app.cursor().visible);
        EXPECT_GT(row_of(app, c.line), 0) << app.screen_text();
    }
}

// What the shell writes once the program has gone comes in the terminal's
// own colours, neither bold nor blinking: the program's bytes replayed into
// a terminal of the same size, then a line end and a prompt, as a shell
// writes them. (The rest of the line is the last screen's.)
::testing::AssertionResult shell_text_in_own_colours(const PtySession& app) {
    VirtualTerminal terminal(app.terminal().columns(), app.terminal().lines());
    terminal.feed(app.output());
    constexpr std::string_view prompt = "$ ls";
    terminal.feed("\r\n" + std::string(prompt));
    const int row = terminal.cursor().row;
    for (int column = 1; column <= static_cast<int>(prompt.size()); ++column) {
        const TerminalCell cell = terminal.cell(row, column);
        const bool own =
            cell.fg == default_colour && cell.bg == default_colour && !cell.bold && !cell.blink;
        if (!own) {
            return ::testing::AssertionFailure()
                   << "line " << row << ", column " << column << ": " << cell.fg << " on "
                   << cell.bg << (cell.bold ? ", bold" : "") << "\n"
                   << terminal.screen_text();
        }
    }
    if (!terminal.cursor().visible) {
        return ::testing::AssertionFailure() << "the cursor is hidden";
    }
    return ::testing::AssertionSuccess();
}

// Sends `signal` from outside and waits for the end it brings.
template <int signal>
ExitStatus signalled(PtySession& app) {
    ::kill(app.pid(), signal);
    return app.wait_exit();
}

// Every way the program ends gives the terminal back whole: the modes and
// the open file's status flags as found, the cursor shown, and the colours
// the terminal's own, so that the shell's next text is not grey on black
// (the sequence that gives them back comes last, after whatever brings back
// saved attributes).
TEST(Endings, EveryEndingGivesTheShellTheTerminalsOwnColours) {
    struct Case {
        const char* name;
        PtyOptions options;
        ExitStatus (*act)(PtySession&);
        ExitStatus status;
    };
    const auto killed_by = [](int signal) { return ExitStatus{-1, signal}; };
    const Case cases[] = {
        {"normal end",
         {},
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.type("y\r");
             return app.type_until_exit(" ");
         },
         {0, 0}},
        {"Ctrl-C", {}, finish, {0, 0}},
        {"a fatal error at the review",
         {.env = {{"COMSPEC", "/nonexistent"}}},
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.wait_for_text(hit_any_key);
             return app.type_until_exit(" ");
         },
         {5, 0}},
        {"input past its end",
         {.input_from = Input::pipe, .input = "Harbor"},
         [](PtySession& app) {
             app.close_input();
             return app.wait_exit();
         },
         {62, 0}},
        {"SIGTERM", {}, signalled<SIGTERM>, killed_by(SIGTERM)},
        {"SIGHUP", {}, signalled<SIGHUP>, killed_by(SIGHUP)},
        {"SIGUSR1", {}, signalled<SIGUSR1>, killed_by(SIGUSR1)},
        {"Ctrl-C in a window too small",
         {.columns = 60, .lines = 20},
         [](PtySession& app) {
             app.wait_for_text("60x20 < 80x24");
             app.type("\x03");
             return app.wait_exit();
         },
         {0, 0}},
        {"Ctrl-C in a window shrunk mid-interview", {}, ctrl_c_in_a_shrunk_window, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PtyOptions options = c.options;
        options.binary = MIRLAPP_BINARY;
        options.cwd = dir.str();
        auto app = PtySession::start(options);
        app.wait_for_output(c.options.columns < 80 ? "80x24" : "Name of BBS");
        app.wait_quiet();
        EXPECT_EQ(c.act(app), c.status);
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_EQ(app.status_flags_now(), app.status_flags_at_start());
        EXPECT_TRUE(shell_text_in_own_colours(app));
    }
}

// Every ending leaves the cursor at the start of a line of its own, so that
// the shell's prompt never joins the last line: right below the ending's last
// text where that ended its line, nothing added; one line end on where it
// stood mid-line (a break without the key wait, the size message).
TEST(Endings, EveryEndingLeavesTheCursorOnALineOfItsOwn) {
    struct Case {
        const char* name;
        PtyOptions options;
        ExitStatus (*act)(PtySession&);
        ExitStatus status;
        std::string_view last_text; // how the last line with text begins
        int empty_lines;            // between that line and the cursor
    };
    const Case cases[] = {
        {"normal end",
         {},
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.type("y\r");
             return app.wait_exit();
         },
         {0, 0},
         "in the MIRLList Message base.",
         1},
        {"no other application",
         {},
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.type("n\rn\r");
             return app.wait_exit();
         },
         {0, 0},
         "Do you wish to do another MIRLList application? n",
         0},
        {"Ctrl-C", {}, finish, {0, 0}, hit_any_key, 0},
        {"a fatal error at the review",
         {.env = {{"COMSPEC", "/nonexistent"}}},
         [](PtySession& app) {
             app.type(test::worked_example_answers);
             app.wait_for_text(hit_any_key);
             return app.type_until_exit(" ");
         },
         {5, 0},
         hit_any_key,
         0},
        {"input past its end",
         {.input_from = Input::pipe, .input = "Harbor"},
         [](PtySession& app) {
             app.close_input();
             return app.wait_exit();
         },
         {62, 0},
         "Input past end of file in module DIREVAD  at address ",
         0},
        {"Ctrl-C with the keys from a pipe",
         {.input_from = Input::pipe, .input = "Harbor"},
         [](PtySession& app) {
             app.type("\x03");
             return app.wait_exit();
         },
         {0, 0},
         "Name of BBS      :  Harbor*Break*",
         0},
        {"Ctrl-C in a window too small",
         {.columns = 60, .lines = 20},
         [](PtySession& app) {
             app.type("\x03");
             return app.wait_exit();
         },
         {0, 0},
         "Make the window larger, or press Ctrl-C to leave.",
         0},
        {"Ctrl-C in a window shrunk mid-interview",
         {},
         ctrl_c_in_a_shrunk_window,
         {0, 0},
         "Make the window larger, or press Ctrl-C to leave.",
         0},
        // The report follows the message, and ends its line itself.
        {"input that ends in a window too small",
         {.columns = 79, .lines = 30, .input_from = Input::pipe},
         [](PtySession& app) {
             app.close_input();
             return app.wait_exit();
         },
         {62, 0},
         "Input past end of file in module DIREVAD  at address ",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PtyOptions options = c.options;
        options.binary = MIRLAPP_BINARY;
        options.cwd = dir.str();
        options.capture_stderr = true;
        auto app = PtySession::start(options);
        app.wait_for_output(c.options.columns < 80 ? "80x24" : "Name of BBS");
        app.wait_quiet();
        EXPECT_EQ(c.act(app), c.status);
        const int row = app.cursor().row;
        EXPECT_EQ(app.cursor().column, 1) << app.screen_text();
        EXPECT_EQ(app.row_text(row), "") << app.screen_text();
        for (int above = 1; above <= c.empty_lines; ++above) {
            EXPECT_EQ(app.row_text(row - above), "") << app.screen_text();
        }
        EXPECT_TRUE(app.row_text(row - c.empty_lines - 1).starts_with(c.last_text))
            << app.screen_text();
    }
}

// Standard input a pipe that runs dry at the first answer: the report stands
// on the screen and the program does not wait for a key.
TEST(Endings, InputThatEndsBeforeAnAnswerIsAFatalErrorWithoutAWait) {
    TempDir dir;
    auto app = start_in(dir, {.input_from = Input::pipe, .input = "Harbor"});
    app.close_input();
    EXPECT_EQ(app.wait_exit(), (ExitStatus{62, 0}));
    EXPECT_TRUE(
        std::regex_match(app.row_text(first_prompt_row + 1), report_line("Input past end of file")))
        << app.screen_text();
    EXPECT_EQ(app.row_text(first_prompt_row), std::string(first_prompt) + "Harbor");
    EXPECT_EQ(row_of(app, hit_any_key), 0);
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// With no descriptor to spare for the signal watch's pipe the program cannot
// be set up: it says what failed, and why, on standard error, status 1.
// Left out of the sanitized build: its checker needs descriptors of its own
// to look at memory, and ends the program with a false alarm when there are
// none. The plain build of the test command runs it.
#ifndef MIRL_SANITIZED
TEST(Endings, AProgramThatCannotBeSetUpEndsWithAStartUpFailure) {
    TempDir dir;
    // Descriptors the test run left open are closed first, so that only
    // standard input, output and error and one free descriptor remain.
    const std::string command = std::string("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ") +
                                "ulimit -n 4; exec " + MIRLAPP_BINARY;
    auto app =
        PtySession::start({.binary = "/bin/sh", .arguments = {"-c", command}, .cwd = dir.str()});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{1, 0}));
    EXPECT_EQ(app.row_text(1),
              "mirlapp: cannot start: no pipe for the signal watch: Too many open files");
    EXPECT_EQ(app.row_text(2), "");
    EXPECT_EQ(app.cursor().row, 2);
    EXPECT_EQ(app.cursor().column, 1);
    EXPECT_EQ(app.output().find(hit_any_key), std::string::npos);
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}
#endif

TEST(Endings, TerminationSignalsGiveTheTerminalBackAndKillTheProgram) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        auto app = start_in(dir);
        ::kill(app.pid(), signal);
        EXPECT_EQ(app.wait_exit(), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_TRUE(app.cursor().visible);
        EXPECT_EQ(app.row_text(1).substr(0, title.size()), title) << app.screen_text();
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "MIRL_APP.TXT"));
    }
}

// A failure at start-up comes before the display reset: what the terminal
// showed stays, and the report follows at its cursor.
TEST(Endings, AFatalErrorAtTheTerminalReportsAndWaitsForAKey) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "MIRL_APP.TXT");
    const std::string command = std::string("printf 'C:\\> mirlapp\\r\\n'; exec ") + MIRLAPP_BINARY;
    auto app = PtySession::start({.binary = "/bin/sh",
                                  .arguments = {"-c", command},
                                  .cwd = dir.str(),
                                  .capture_stderr = true});
    app.wait_for_text(hit_any_key);
    // The cause, in plain words, on standard error.
    EXPECT_EQ(app.captured_stderr(), "mirlapp: MIRL_APP.TXT in " +
                                         std::filesystem::canonical(dir.path()).string() +
                                         " could not be created: Is a directory\n");
    EXPECT_EQ(app.row_text(1), "C:\\> mirlapp") << app.screen_text();
    EXPECT_EQ(app.row_text(2), "");
    EXPECT_TRUE(std::regex_match(app.row_text(3), access_error_report)) << app.screen_text();
    EXPECT_EQ(app.row_text(4), "");
    EXPECT_EQ(app.row_text(5), hit_any_key);
    EXPECT_FALSE(same_modes(app.modes_now(), app.modes_at_start())) << "the wait is raw";

    EXPECT_EQ(app.type_until_exit("x"), (ExitStatus{75, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(app.row_text(5), hit_any_key) << "the last screen stays";
    EXPECT_EQ(app.row_text(6), "") << "the key is not echoed";
    EXPECT_EQ(app.cursor().row, 6);
    EXPECT_EQ(app.cursor().column, 1);
    EXPECT_TRUE(app.cursor().visible);
    EXPECT_EQ(app.output().find("\x1b[2J"), std::string::npos) << "nothing was cleared";
}

// The lines from `first` to `last` as one text, as a long line stands
// wrapped over them.
std::string joined_rows(const PtySession& app, int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) {
        text += app.row_text(row);
    }
    return text;
}

// A fatal error's cause in plain words goes to standard error: into a file at
// once, or, where standard error is the terminal drawn on, below the last
// screen once the terminal is given back. The report's screen is exact
// either way, and a cause longer than a line never wraps into it.
TEST(Endings, AFatalErrorsCauseStaysOutOfTheReportsScreen) {
    TempDir dir;
    // A directory of a long name makes the start-up failure's cause longer
    // than a line, as the interpreter's is.
    const std::filesystem::path folder = dir.path() / std::string(60, 'd');
    std::filesystem::create_directories(folder / "MIRL_APP.TXT");
    struct Case {
        const char* name;
        bool review;                    // at the review's TYPE, else at start-up in `folder`
        std::vector<std::string> lines; // from line 1 to "Hit any key"
        int report_row;
        std::string_view report;
        std::string cause;
        int status;
    };
    const Case cases[] = {
        {"COMSPEC=/nonexistent at the review",
         true,
         {"MIRLList Application Generator                           Kestrel Loft sysop crew", "",
          "", "report", "", std::string(hit_any_key)},
         4,
         "Illegal function call",
         "mirlapp: the command interpreter COMSPEC=/nonexistent could not be started: No such "
         "file or directory",
         5},
        {"a directory named MIRL_APP.TXT",
         false,
         {"", "report", "", std::string(hit_any_key)},
         2,
         "Path/File access error",
         "mirlapp: MIRL_APP.TXT in " + std::filesystem::canonical(folder).string() +
             " could not be created: Is a directory",
         75},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.cause.size(), 80u) << c.name;
        for (const bool to_file : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (to_file ? ", standard error a file" : ""));
            const std::filesystem::path cause_file = dir.path() / "cause.txt";
            std::filesystem::remove(cause_file);
            // No earlier application, whose backup would be named there too.
            std::filesystem::remove(dir.path() / "MIRL_APP.TXT");
            auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                          .env = {{"COMSPEC", "/nonexistent"}},
                                          .cwd = c.review ? dir.str() : folder.string(),
                                          .stderr_file = to_file ? cause_file.string() : ""});
            if (c.review) {
                app.wait_for_text("Name of BBS      :");
                app.type(test::worked_example_answers);
            }
            app.wait_for_text(hit_any_key);
            app.wait_quiet();
            const auto expect_report_screen = [&] {
                for (std::size_t line = 0; line < c.lines.size(); ++line) {
                    const int row = static_cast<int>(line) + 1;
                    if (row == c.report_row) {
                        EXPECT_TRUE(std::regex_match(app.row_text(row), report_line(c.report)))
                            << app.screen_text();
                    } else {
                        EXPECT_EQ(app.row_text(row), c.lines[line]) << "line " << row;
                    }
                }
            };
            const int below = static_cast<int>(c.lines.size()) + 1;
            expect_report_screen();
            EXPECT_EQ(app.row_text(below), "");
            EXPECT_EQ(app.row_text(below + 1), "");
            EXPECT_EQ(row_of(app, "mirlapp:"), 0) << "no cause while the picture stands";

            EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{c.status, 0}));
            EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
            expect_report_screen();
            int after = below;
            if (to_file) {
                EXPECT_EQ(dir.read("cause.txt"), c.cause + "\n");
            } else {
                // As a program reports on its way out: below the last screen.
                after += static_cast<int>((c.cause.size() + 79) / 80);
                EXPECT_EQ(joined_rows(app, below, after - 1), c.cause) << app.screen_text();
            }
            EXPECT_EQ(app.row_text(after), "");
            EXPECT_EQ(app.cursor().row, after);
            EXPECT_EQ(app.cursor().column, 1);
        }
    }
}

// SIGTERM at the key wait still leaves the cause below the last screen.
TEST(Endings, ATerminationAtTheReportsKeyWaitKeepsTheCause) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "MIRL_APP.TXT");
    auto app = PtySession::start({.binary = MIRLAPP_BINARY, .cwd = dir.str()});
    app.wait_for_text(hit_any_key);
    app.wait_quiet();
    ::kill(app.pid(), SIGTERM);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{-1, SIGTERM}));
    EXPECT_EQ(app.row_text(4), hit_any_key) << app.screen_text();
    EXPECT_EQ(app.row_text(5).rfind("mirlapp: MIRL_APP.TXT in ", 0), 0u) << app.screen_text();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

TEST(Endings, AFatalErrorWithOutputRedirectedReportsWithoutWaiting) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "MIRL_APP.TXT");
    auto app =
        PtySession::start({.binary = MIRLAPP_BINARY, .cwd = dir.str(), .capture_stdout = true});
    EXPECT_EQ(app.wait_exit(), (ExitStatus{75, 0}));
    const std::string& out = app.captured_stdout();
    EXPECT_TRUE(std::regex_search(out, access_error_report)) << out;
    EXPECT_EQ(out.find(hit_any_key), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

TEST(Endings, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
    TempDir dir;
    Job job = start_as_job(dir);
    PtySession& app = job.app;
    const auto has_event = [&](std::string event) {
        return [&dir, event] { return dir.read("job.events").find(event) != std::string::npos; };
    };

    ::kill(job.pid, SIGTSTP);
    wait_until(app, has_event("stopped " + std::to_string(SIGTSTP)), "the stop");
    app.wait_quiet();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_TRUE(app.cursor().visible);

    ::kill(job.pid, SIGCONT);
    wait_until(app, has_event("continued"), "the continue");
    app.wait_quiet();
    EXPECT_FALSE(same_modes(app.modes_now(), app.modes_at_start())) << "raw again";
    EXPECT_EQ(app.row_text(1).substr(0, title.size()), title) << app.screen_text();

    EXPECT_EQ(finish(app), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// A stop while the terminal takes nothing (nobody reads it, and the program
// waits to write the repaints that changes of size ask for): the program
// stops at once, with the terminal's modes and its open file's status flags
// as found (a shell that gets it non-blocking breaks the next program it
// runs), and once continued and read again it takes the terminal back.
TEST(Endings, AStopWhileTheTerminalTakesNothingStopsAtOnce) {
    TempDir dir;
    Job job = start_as_job(dir);
    PtySession& app = job.app;
    auto deadline = std::chrono::steady_clock::now() + 20s;
    for (int columns = 81;
         !sleeps_in_write(job.pid, STDOUT_FILENO) && std::chrono::steady_clock::now() < deadline;
         columns = 161 - columns) {
        app.resize(columns, 25);
        ::usleep(2000);
    }
    ASSERT_TRUE(sleeps_in_write(job.pid, STDOUT_FILENO));

    ::kill(job.pid, SIGTSTP);
    const std::string stopped = "stopped " + std::to_string(SIGTSTP);
    deadline = std::chrono::steady_clock::now() + 5s;
    while (dir.read("job.events").find(stopped) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ::usleep(10000);
    }
    EXPECT_NE(dir.read("job.events").find(stopped), std::string::npos) << "no stop within 5 s";
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(app.status_flags_now(), app.status_flags_at_start());

    ::kill(job.pid, SIGCONT);
    wait_until(
        app, [&] { return !same_modes(app.modes_now(), app.modes_at_start()); }, "raw mode again");
    app.wait_quiet();
    EXPECT_EQ(app.row_text(1).substr(0, title.size()), title) << app.screen_text();
    EXPECT_EQ(finish(app), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(app.status_flags_now(), app.status_flags_at_start());
}

TEST(Endings, AStopFromOutsideIsFollowedByARepaint) {
    TempDir dir;
    auto app = start_in(dir);
    const std::size_t before = app.output().size();
    ::kill(app.pid(), SIGSTOP);
    ::kill(app.pid(), SIGCONT);
    // Someone else may have drawn on the terminal meanwhile: all is sent again.
    wait_until(
        app, [&] { return app.output().find(title, before) != std::string::npos; }, "the repaint");
    EXPECT_EQ(app.row_text(1).substr(0, title.size()), title);
    EXPECT_EQ(finish(app), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

} // namespace
} // namespace mirl::e2e
