// The program in the terminals users have: the colours each TERM gets, the
// default window of 80x24, windows too small, terminals that cannot draw.
#include "app_session.hpp"
#include "compiled_descriptions.hpp"
#include "pty_session.hpp"
#include "temp_dir.hpp"
#include "worked_example.hpp"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace mirl::e2e {
namespace {

using test::worked_example_file;
constexpr std::string_view up_to_software_page_2 =
    "Harbor Light BBS\r312\r555\r0147\rSam Example\r9\r!!!!\r";

// How many cells of the screen show PC colour `colour` as their foreground.
int cells_in(const PtySession& app, int colour) {
    int count = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            count += app.cell(row, column).fg == colour ? 1 : 0;
        }
    }
    return count;
}

// The brown names of the second software page (Epi-Center and its row) in the way
// each terminal shows colours best: GNU screen, started from a terminal
// with COLORTERM=truecolor, passes that on but shows no 24-bit colour, and
// maps the 256 colours to its terminal's; TERM=xterm (over ssh, from a
// PuTTY-style client) sets no COLORTERM nor XTERM_VERSION, and its 256
// colours hold a brown where its 16 have a dark yellow.
TEST(Terminals, BrownIsSentTheWayEachTerminalShowsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        const char* brown; // the SGR parameters of the brown foreground
        const char* never; // what must not be sent
    };
    const Case cases[] = {
        {"screen", {{"TERM", "screen"}, {"COLORTERM", "truecolor"}}, "38;5;130", "38;2;"},
        {"screen-256color",
         {{"TERM", "screen-256color"}, {"COLORTERM", "truecolor"}},
         "38;5;130",
         "38;2;"},
        {"screen.linux", {{"TERM", "screen.linux"}}, "38;5;130", "[33m"},
        {"tmux's screen",
         {{"TERM", "screen"}, {"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}},
         "38;2;170;85;0",
         "38;5;"},
        {"tmux-256color",
         {{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}},
         "38;2;170;85;0",
         "38;5;"},
        {"xterm-256color", {{"TERM", "xterm-256color"}}, "38;5;130", "38;2;"},
        {"xterm", {{"TERM", "xterm"}}, "38;5;130", "[33m"},
        {"xterm-16color", {{"TERM", "xterm-16color"}}, "[33m", "38;5;"},
        {"unknown TERM",
         {{"TERM", "no-such-terminal"}, {"COLORTERM", "truecolor"}},
         "38;2;170;85;0",
         "38;5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app = start_in(dir, {.env = c.env});
        app.type(up_to_software_page_2);
        app.wait_for_text("Epi-Center");
        app.wait_quiet();
        EXPECT_NE(app.output().find(c.brown), std::string::npos);
        EXPECT_EQ(app.output().find(c.never), std::string::npos);
        EXPECT_GE(cells_in(app, 6), 20) << app.screen_text();
        app.type("\x03");
        EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    }
}

// The bytes the program sent: colours only where the description has them
// (vt100 and vt220 have none, whatever COLORTERM says), and the insert
// mode's block cursor only where the terminal takes a cursor shape (not GNU
// screen, nor PuTTY's own entry; the Linux console in its own sequence).
TEST(Terminals, ColoursAndCursorShapesOnlyWhereTheTerminalTakesThem) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        bool colours;
        const char* block_cursor; // nullptr: no cursor shape at all
    };
    const Case cases[] = {
        {{{"TERM", "vt100"}}, false, nullptr},
        {{{"TERM", "vt220"}, {"COLORTERM", "truecolor"}}, false, nullptr},
        {{{"TERM", "screen"}}, true, nullptr},
        {{{"TERM", "putty"}}, true, nullptr},
        {{{"TERM", "xterm"}}, true, "\x1b[2 q"},
        {{{"TERM", "linux"}}, true, "\x1b[?4c"},
    };
    const std::regex sgr("\x1b\\[[0-9;]*m");
    const std::regex any_shape("\x1b\\[[0-9]* q|\x1b\\[\\?[0-9]+c");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.front().second);
        TempDir dir;
        auto app = start_in(dir, {.env = c.env});
        app.type(up_to_software_page_2);
        app.wait_for_text("Epi-Center");
        app.type("\x1b[2~"); // Ins: insert mode, the block cursor
        app.wait_quiet();
        app.type("\x03");
        EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
        const std::string& out = app.output();
        bool coloured = false;
        for (auto it = std::sregex_iterator(out.begin(), out.end(), sgr);
             it != std::sregex_iterator(); ++it) {
            coloured = coloured || it->str() != "\x1b[0m";
        }
        EXPECT_EQ(coloured, c.colours);
        if (c.block_cursor != nullptr) {
            EXPECT_NE(out.find(c.block_cursor), std::string::npos);
        } else {
            EXPECT_FALSE(std::regex_search(out, any_shape));
        }
    }
}

// Lines 1 to `lines` of two terminals differ in no character and no colour,
// and the cursors stand alike.
::testing::AssertionResult same_lines(const PtySession& a, const PtySession& b, int lines) {
    for (int row = 1; row <= lines; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TerminalCell x = a.cell(row, column);
            const TerminalCell y = b.cell(row, column);
            if (x.text != y.text || x.fg != y.fg || x.bg != y.bg) {
                return ::testing::AssertionFailure()
                       << "line " << row << ", column " << column << ":\n"
                       << a.screen_text() << "\n"
                       << b.screen_text();
            }
        }
    }
    if (a.cursor().row != b.cursor().row || a.cursor().column != b.cursor().column) {
        return ::testing::AssertionFailure() << "the cursors differ";
    }
    return ::testing::AssertionSuccess();
}

// Waits until both terminals have drawn lines 1 to `lines` alike: each
// program answers in its own time on a loaded machine.
::testing::AssertionResult become_alike(PtySession& a, PtySession& b, int lines) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        a.wait_quiet(30ms);
        b.wait_quiet(30ms);
        auto same = same_lines(a, b, lines);
        if (same || std::chrono::steady_clock::now() > deadline) {
            return same;
        }
    }
}

// The default window: on 80x24 every screen of the worked example shows
// lines 1 to 24 as an 80x25 terminal does, the review with the file and the
// closing screen included.
TEST(Terminals, At80x24EveryScreenShowsLines1To24Exactly) {
    TempDir dir24;
    TempDir dir25;
    auto small = start_in(dir24, {.lines = 24});
    auto full = start_in(dir25, {.lines = 25});
    ASSERT_TRUE(same_lines(small, full, 24));
    std::vector<std::string> answers;
    for (const std::string_view answer : test::worked_example_cycle) {
        answers.push_back(std::string(answer) + '\r');
    }
    answers.push_back("y\r");
    for (const std::string& answer : answers) {
        SCOPED_TRACE(answer);
        small.type(answer);
        full.type(answer);
        ASSERT_TRUE(become_alike(small, full, 24));
    }
    EXPECT_EQ(small.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_EQ(full.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_EQ(dir24.read("MIRL_APP.TXT"), worked_example_file);
}

// Ctrl-C at a prompt on line 24: "Hit any key to return to system" goes on
// line 25 of the picture, so an 80x24 terminal shows lines 2 to 25.
TEST(Terminals, At80x24WhatAnEndingWritesOnLine25IsShown) {
    TempDir dir24;
    TempDir dir25;
    auto small = start_in(dir24, {.lines = 24});
    auto full = start_in(dir25, {.lines = 25});
    // Refused choices at the system menu scroll the prompt down to line 24.
    std::string keys = "Harbor Light BBS\r312\r555\r0147\rSam Example\r";
    for (int i = 0; i < 8; ++i) {
        keys += "x\r";
    }
    small.type(keys);
    full.type(keys);
    full.wait_for_text("Redo from start");
    ASSERT_TRUE(become_alike(small, full, 24));
    ASSERT_EQ(full.row_text(24), "Selection:");
    small.type("\x03");
    full.type("\x03");
    small.wait_for_text(hit_any_key);
    full.wait_for_text(hit_any_key);
    small.wait_quiet();
    EXPECT_EQ(full.row_text(25), hit_any_key);
    EXPECT_EQ(small.row_text(24), hit_any_key);
    EXPECT_EQ(small.row_text(23), "Selection:  *Break*");
    for (int row = 1; row <= 23; ++row) {
        EXPECT_EQ(small.row_text(row), full.row_text(row + 1)) << row;
    }
    EXPECT_EQ(small.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_EQ(full.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_EQ(small.cursor().row, 24) << "the shell's prompt comes below the last line";
}

// A pseudo-terminal that tells no size (0x0, as a serial line does) has the
// size of TERM's description: on xterm-256color's 24 lines, line 25 of the
// picture (the function-key line after Ctrl-T) is not shown; a description
// of 25 lines shows it, and one of 20 is too small. The terminal itself has
// 25 lines throughout.
TEST(Terminals, ATerminalThatTellsNoSizeHasItsDescriptionsSize) {
    const TempDir descriptions;
    const std::string database = test::compile_descriptions(descriptions, R"(
mirl-25|xterm-256color of 80x25,
	cols#80, lines#25, use=xterm-256color,
mirl-20|xterm-256color of 80x20,
	cols#80, lines#20, use=xterm-256color,
)");
    constexpr std::string_view key_line = "1       2       3       4       5       6";
    struct Case {
        const char* term;
        const char* key_line_row_25; // nullptr: too small, the size message instead
    };
    const Case cases[] = {
        {"xterm-256color", ""},
        {"mirl-25", key_line.data()},
        {"mirl-20", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        TempDir dir;
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .reports_size = false,
                                      .env = {{"TERM", c.term}, {"TERMINFO", database}},
                                      .cwd = dir.str()});
        if (c.key_line_row_25 == nullptr) {
            app.wait_for_text("80x20 < 80x24");
            app.type("\x03");
            EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
            continue;
        }
        app.wait_for_text("Name of BBS      :");
        app.type("\x14"); // Ctrl-T
        app.wait_quiet();
        EXPECT_EQ(app.row_text(1).substr(0, title.size()), title) << app.screen_text();
        EXPECT_EQ(app.row_text(13), "Name of BBS      :");
        EXPECT_EQ(app.row_text(25).substr(0, key_line.size()), c.key_line_row_25)
            << app.screen_text();
        app.type("\x03");
        EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    }
}

// Too small at start: the sizes on the terminal, the file not yet touched;
// the interview starts as soon as the window is large enough.
TEST(Terminals, TooSmallAtStartWaitsForTheWindowToGrow) {
    TempDir dir;
    write_old_file(dir);
    auto app =
        PtySession::start({.binary = MIRLAPP_BINARY, .columns = 70, .lines = 20, .cwd = dir.str()});
    app.wait_for_text("70x20 < 80x24");
    app.wait_for_text("Make the window larger, or press Ctrl-C to leave.");
    app.type("abc\r");
    app.resize(79, 30);
    app.wait_for_text("79x30 < 80x24");
    app.wait_quiet();
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), old_file);
    app.resize(80, 25);
    app.wait_for_text("Name of BBS");
    app.wait_quiet();
    EXPECT_EQ(app.row_text(1).substr(0, title.size()), title);
    EXPECT_EQ(app.row_text(13), "Name of BBS      :") << "keys typed while waiting are dropped";
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), "") << "created once the interview starts";
    app.type("\x03");
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
}

// Ctrl-C while the program waits for the window leaves it: status 0, the
// file as it was, the terminal's modes as found.
TEST(Terminals, CtrlCWhileTooSmallLeavesTheFileAlone) {
    TempDir dir;
    write_old_file(dir);
    auto app =
        PtySession::start({.binary = MIRLAPP_BINARY, .columns = 40, .lines = 10, .cwd = dir.str()});
    app.wait_for_text("40x10 < 80x24");
    app.type("\x03");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), old_file);
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_TRUE(app.cursor().visible);
}

// Answers from a pipe while the window is too small wait for it: once it has
// grown, they make the application as they would in a window large enough.
TEST(Terminals, PipedAnswersWhileTooSmallAreKeptForTheInterview) {
    TempDir dir;
    write_old_file(dir);
    auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                  .columns = 70,
                                  .lines = 20,
                                  .cwd = dir.str(),
                                  .input_from = Input::pipe,
                                  .input = test::worked_example_answers + "y\r"});
    app.close_input();
    app.wait_for_text("70x20 < 80x24");
    app.wait_quiet(300ms);
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), old_file);
    app.resize(80, 25);
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_GT(row_of(app, "has been saved under the name"), 0) << app.screen_text();
    EXPECT_EQ(dir.read("MIRL_APP.TXT"), test::worked_example_file);
}

// With the keys from a pipe, Ctrl-C at the terminal that shows the output is
// a Ctrl-Break: it leaves the wait for the window although piped keys stand
// before it, and so does the end of a piped input that left no key. Either
// way the earlier file stays as it was and the terminal gets its modes back.
TEST(Terminals, CtrlCOrTheEndOfPipedKeysLeavesTheWaitForTheWindow) {
    struct Case {
        const char* name;
        std::string keys;
        bool ctrl_c; // else the input ends
        ExitStatus status;
    };
    const Case cases[] = {
        {"Ctrl-C behind piped keys", "Harbor Light BBS\r312", true, {0, 0}},
        {"Ctrl-C behind no keys", "", true, {0, 0}},
        {"the input ends with no key", "", false, {62, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_old_file(dir);
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .columns = 70,
                                      .lines = 20,
                                      .cwd = dir.str(),
                                      .input_from = Input::pipe,
                                      .input = c.keys});
        app.wait_for_text("70x20 < 80x24");
        app.wait_quiet();
        if (c.ctrl_c) {
            app.type("\x03");
        } else {
            app.close_input();
        }
        EXPECT_EQ(app.exit_within(5s), c.status) << app.screen_text();
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), old_file);
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    }
}

// The lines of the terminal from the top, trailing empty ones left out.
std::vector<std::string> shown_lines(const PtySession& app) {
    std::vector<std::string> out;
    for (int row = 1; row <= app.terminal().lines(); ++row) {
        out.push_back(app.row_text(row));
    }
    while (!out.empty() && out.back().empty()) {
        out.pop_back();
    }
    return out;
}

// The size message in windows down to one line and one column, started
// small and shrunk while running: both sizes whole on the terminal, nothing
// scrolled off its top, nothing in the last line's last column.
TEST(Terminals, SizeMessageShowsBothSizesInAnyWindow) {
    struct Case {
        int columns;
        int lines;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {50,
         20,
         {"50x20 < 80x24", "mirlapp needs a window of at least 80 columns and", "24 lines.",
          "Make the window larger, or press Ctrl-C to leave."}},
        {40,
         10,
         {"40x10 < 80x24", "mirlapp needs a window of at least 80", "columns and 24 lines.",
          "Make the window larger, or press Ctrl-C", "to leave."}},
        {20, 2, {"20x2 < 80x24", "mirlapp needs a"}},
        {80, 1, {"80x1 < 80x24"}},
        {13, 1, {"13x1 < 80x24"}},
        {6, 2, {"6x2 <", "80x24"}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + 'x' + std::to_string(c.lines));
        TempDir small_dir;
        TempDir shrunk_dir;
        auto small = PtySession::start({.binary = MIRLAPP_BINARY,
                                        .columns = c.columns,
                                        .lines = c.lines,
                                        .cwd = small_dir.str()});
        auto shrunk = start_in(shrunk_dir);
        shrunk.resize(c.columns, c.lines);
        for (PtySession* app : {&small, &shrunk}) {
            if (!c.shown.empty()) {
                app->wait_for_text(c.shown.back());
            }
            app->wait_quiet();
            EXPECT_EQ(shown_lines(*app), c.shown) << app->screen_text();
            EXPECT_EQ(app->cell(c.lines, c.columns).text, " ");
            app->type("\x03");
            EXPECT_EQ(app->type_until_exit(" "), (ExitStatus{0, 0}));
        }
    }
}

// Shrunk mid-answer, the message stands in place of the picture; keys typed
// meanwhile still count; grown again, the picture is exact.
TEST(Terminals, ShrunkMidAnswerThenGrownShowsThePictureExactly) {
    TempDir dir;
    TempDir reference_dir;
    auto app = start_in(dir);
    auto reference = start_in(reference_dir);
    app.type("Harb");
    app.wait_quiet();
    app.resize(60, 20);
    app.wait_for_text("60x20 < 80x24");
    app.type("or");
    app.wait_quiet();
    EXPECT_FALSE(app.terminal().contains("Harb")) << app.screen_text();
    app.resize(80, 25);
    app.wait_for_text("Name of BBS      :  Harbor");
    app.wait_quiet();
    reference.type("Harbor");
    EXPECT_TRUE(become_alike(app, reference, 25));
    EXPECT_EQ(app.cursor().visible, true);
    app.type("\x03");
    // Grown again, the break waits under its picture.
    app.wait_for_text(hit_any_key);
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
}

// Shrunk mid-interview, Ctrl-C or a SIGINT leaves as the message says: as a
// break at the answer does, but with no picture to wait under, without the
// key wait. The file is left empty, the earlier one kept as MIRL_APP.BAK,
// and standard error says so on the line below the message.
TEST(Terminals, CtrlCOrASigintAtTheSizeMessageMidInterviewLeavesAtOnce) {
    for (const bool sigint : {false, true}) {
        SCOPED_TRACE(sigint ? "SIGINT" : "Ctrl-C");
        TempDir dir;
        write_old_file(dir);
        auto app = start_in(dir);
        app.type("Harb");
        app.wait_quiet();
        app.resize(60, 20);
        app.wait_for_text("Make the window larger, or press Ctrl-C to leave.");
        app.wait_quiet();
        if (sigint) {
            ::kill(app.pid(), SIGINT);
        } else {
            app.type("\x03");
        }
        EXPECT_EQ(app.exit_within(5s), (ExitStatus{0, 0})) << "no key is waited for";
        EXPECT_EQ(dir.read("MIRL_APP.TXT"), "");
        EXPECT_EQ(dir.read("MIRL_APP.BAK"), old_file);
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
        EXPECT_TRUE(app.cursor().visible);
        const int row = app.cursor().row;
        EXPECT_EQ(app.cursor().column, 1);
        EXPECT_EQ(app.row_text(row), "") << app.screen_text();
        EXPECT_EQ(app.row_text(row - 1),
                  "mirlapp: the earlier application is kept in MIRL_APP.BAK");
        EXPECT_EQ(app.row_text(row - 2), "Make the window larger, or press Ctrl-C to leave.");
    }
}

constexpr std::string_view first_prompt = "Name of BBS      :  ";

// A dumb terminal gets the record as the screen fills: the prompt before any
// key is typed, then each typed character, Backspace as BS blank BS.
TEST(Terminals, DumbTerminalShowsThePromptAndTheEcho) {
    TempDir dir;
    auto app =
        PtySession::start({.binary = MIRLAPP_BINARY, .env = {{"TERM", "dumb"}}, .cwd = dir.str()});
    app.wait_for_text("Name of BBS      :");
    app.wait_quiet();
    const std::string& out = app.output();
    ASSERT_GE(out.size(), first_prompt.size());
    EXPECT_EQ(out.substr(out.size() - first_prompt.size()), first_prompt);
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    app.type("Harbx\x7f");
    app.type("or");
    app.wait_for_text("Name of BBS      :  Harbor");
    EXPECT_NE(app.output().find("x\b \bor"), std::string::npos);
    app.type("\r");
    app.wait_for_text("Area Code");
    app.type("\x03");
    app.wait_for_text(hit_any_key);
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    EXPECT_EQ(app.output().find('\x1b'), std::string::npos);
}

// Keys from a pipe, the output at the terminal (sleep 30 | mirlapp): what is
// typed at the terminal never echoes into the picture, Ctrl-C typed there is
// Ctrl-Break, and the terminal's modes are as found at the end.
TEST(Terminals, KeysFromAPipeWithTheOutputAtTheTerminalEchoNothingThere) {
    TempDir dir;
    auto app = start_in(dir, {.input_from = Input::pipe, .input = "Harb"});
    app.wait_for_text(std::string(first_prompt) + "Harb");
    const termios taken = app.modes_now();
    EXPECT_EQ(taken.c_lflag & (ECHO | ICANON), 0U);
    EXPECT_NE(taken.c_lflag & ISIG, 0U);
    app.type("x\r");
    app.write_input("or");
    app.wait_for_text(std::string(first_prompt) + "Harbor");
    app.wait_quiet();
    EXPECT_EQ(app.row_text(13), std::string(first_prompt) + "Harbor") << app.screen_text();
    EXPECT_EQ(app.row_text(14), "");
    app.type("\x03");
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_EQ(app.row_text(13), std::string(first_prompt) + "Harbor*Break*") << app.screen_text();
    EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
}

// Output to a pipe (mirlapp | tee log) while the keys come from the
// terminal: the record comes as the screen fills, with Unix line ends.
TEST(Terminals, PipedOutputWithKeysFromTheTerminalIsWrittenAsItComes) {
    TempDir dir;
    auto app =
        PtySession::start({.binary = MIRLAPP_BINARY, .cwd = dir.str(), .capture_stdout = true});
    const auto shown = [&app] {
        const std::string& out = app.captured_stdout();
        return out.size() >= first_prompt.size() &&
               out.substr(out.size() - first_prompt.size()) == first_prompt;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!shown() && std::chrono::steady_clock::now() < deadline) {
        app.wait_quiet(30ms);
    }
    ASSERT_TRUE(shown()) << app.captured_stdout();
    const std::string& text = app.captured_stdout();
    EXPECT_EQ(text.substr(0, title.size()), title);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // What tee writes to the terminal still starts each line at the left.
    EXPECT_NE(app.modes_now().c_oflag & OPOST, 0U);
    EXPECT_EQ(app.modes_now().c_lflag & ECHO, 0U) << "the keys are read raw";
    app.type("Harbor\x03");
    EXPECT_EQ(app.type_until_exit(" "), (ExitStatus{0, 0}));
    EXPECT_NE(app.captured_stdout().find(std::string(first_prompt) + "Harbor*Break*\n"),
              std::string::npos)
        << app.captured_stdout();
}

} // namespace
} // namespace mirl::e2e
