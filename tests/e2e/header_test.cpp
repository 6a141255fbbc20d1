#include "app_session.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace mirl::e2e {
namespace {

constexpr std::string_view title_bar =
    "MIRLList Application Generator                           Kestrel Loft sysop crew";

// Ctrl-C at the first answer, then any key under the break's report (or,
// where the program ends after one key, just that key).
ExitStatus end_with_break(PtySession& app) {
    app.type("\x03");
    return app.type_until_exit(" ");
}

// The title bar in yellow and white on blue, the rest of the picture on
// black, in each way of sending colours.
TEST(Header, TitleBarInEveryColourMode) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        const char* title_sgr; // how the title's colours are sent
        bool bold;             // bright foregrounds as bold
        bool colours;
    };
    const Case cases[] = {
        {"truecolor",
         {{"COLORTERM", "truecolor"}},
         "\x1b[38;2;255;255;85;48;2;0;0;170m",
         false,
         true},
        {"24bit", {{"COLORTERM", "24bit"}}, "\x1b[38;2;255;255;85;48;2;0;0;170m", false, true},
        {"256 colours", {}, "38;5;227;48;5;19m", false, true},
        {"16 colours", {{"TERM", "xterm-16color"}}, "\x1b[93;44m", false, true},
        {"Linux console", {{"TERM", "linux"}}, "\x1b[1;33;44m", true, true},
        {"NO_COLOR", {{"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}}, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app = start_in(dir, {.env = c.env});
        EXPECT_EQ(app.row_text(1), title_bar);
        EXPECT_EQ(app.row_text(2), "");
        for (int column = 1; column <= 80; ++column) {
            const TerminalCell cell = app.cell(1, column);
            EXPECT_EQ(cell.bg, c.colours ? 1 : default_colour) << column;
            // A blank shows its background only.
            if (cell.text != " ") {
                EXPECT_EQ(cell.fg, c.colours ? (column <= 30 ? 14 : 15) : default_colour) << column;
                EXPECT_EQ(cell.bold, c.bold) << column;
            }
        }
        for (int row = 2; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(app.cell(row, column).bg, c.colours ? 0 : default_colour)
                    << row << ',' << column;
            }
        }
        if (c.title_sgr != nullptr) {
            EXPECT_NE(app.output().find(c.title_sgr), std::string::npos);
        } else {
            const std::regex sgr("\x1b\\[[0-9;]*m");
            const std::string& out = app.output();
            for (auto it = std::sregex_iterator(out.begin(), out.end(), sgr);
                 it != std::sregex_iterator(); ++it) {
                EXPECT_EQ(it->str(), "\x1b[0m") << "a colour was sent";
            }
        }
        EXPECT_EQ(end_with_break(app), (ExitStatus{0, 0}));
        EXPECT_TRUE(app.cursor().visible);
        EXPECT_EQ(app.row_text(1), title_bar) << "the last screen stays";
        EXPECT_TRUE(same_modes(app.modes_now(), app.modes_at_start()));
    }
}

// In a window larger than the picture that shows a shell's text when the
// program starts, the cells right of and below the picture are blank in the
// terminal's own colours: nothing is drawn there, and the shell's text is
// gone from there too.
TEST(Header, NothingIsDrawnOutsideTheTopLeft80x25) {
    TempDir dir;
    std::string shell_text;
    while (shell_text.size() < 99) {
        shell_text += "shell text ";
    }
    auto app = start_in(dir, {.binary = "/bin/sh",
                              .arguments = {"-c", "yes \"$1\" | head -n 40; exec \"$0\"",
                                            MIRLAPP_BINARY, shell_text},
                              .columns = 100,
                              .lines = 30,
                              .env = {{"COLORTERM", "truecolor"}}});
    end_with_break(app);
    EXPECT_EQ(app.row_text(1), title_bar);
    for (int row = 1; row <= 30; ++row) {
        for (int column = row <= 25 ? 81 : 1; column <= 100; ++column) {
            const TerminalCell cell = app.cell(row, column);
            ASSERT_EQ(cell.text, " ") << row << ',' << column << '\n' << app.screen_text();
            ASSERT_EQ(cell.bg, default_colour) << row << ',' << column;
        }
    }
}

// A window made too small shows the size it has and needs in place of the
// picture; made large again, it gets all of the picture back.
TEST(Header, ResizedTerminalIsRepainted) {
    TempDir dir;
    auto app = start_in(dir, {.env = {{"COLORTERM", "truecolor"}}});
    const std::string before = app.screen_text();
    app.resize(60, 10);
    app.wait_for_text("60x10 < 80x24");
    app.wait_quiet();
    EXPECT_FALSE(app.terminal().contains("MIRLList")) << app.screen_text();
    app.resize(100, 30);
    app.wait_for_text("sysop crew");
    app.wait_quiet();
    EXPECT_EQ(app.row_text(1), title_bar);
    std::string after;
    for (int row = 1; row <= 25; ++row) {
        const std::string number = std::to_string(row);
        after += std::string(3 - number.size(), ' ') + number + " |" + app.row_text(row) + '\n';
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(app.cell(1, 80).bg, 1);
    EXPECT_EQ(app.cell(1, 81).bg, default_colour);
    end_with_break(app);
}

// Output that is no terminal gets the screens as plain text: each screen
// once it has gone, when no one reads it as it comes (the keys from a pipe).
TEST(Header, TranscriptWhenOutputIsNoTerminal) {
    {
        TempDir dir;
        auto app = PtySession::start({.binary = MIRLAPP_BINARY,
                                      .cwd = dir.str(),
                                      .input_from = Input::pipe,
                                      .capture_stdout = true});
        app.wait_quiet();
        EXPECT_EQ(app.captured_stdout(), "") << "the screen is written once it has gone";
        app.write_input("\x03");
        app.close_input();
        EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
        const std::string& text = app.captured_stdout();
        EXPECT_EQ(text.substr(0, title_bar.size() + 2), std::string(title_bar) + "\n\n");
        EXPECT_NE(text.find("\n\f\n"), std::string::npos);
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
    }
    for (const char* term : {"dumb", ""}) {
        SCOPED_TRACE(std::string("TERM=") + term);
        TempDir dir;
        auto app = PtySession::start(
            {.binary = MIRLAPP_BINARY, .env = {{"TERM", term}}, .cwd = dir.str()});
        app.wait_quiet();
        EXPECT_EQ(end_with_break(app), (ExitStatus{0, 0}));
        EXPECT_EQ(app.output().find('\x1b'), std::string::npos);
        EXPECT_EQ(app.row_text(1), title_bar);
        EXPECT_EQ(app.row_text(2), "");
        // A terminal in raw mode needs CR LF to start each line at the left.
        const std::string& out = app.output();
        for (auto at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1)) {
            ASSERT_TRUE(at > 0 && out[at - 1] == '\r') << "a bare LF at byte " << at;
        }
    }
}

} // namespace
} // namespace mirl::e2e
