// The program in the terminals users have: the colours each TERM gets.
#include "pty_session.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace mirl::e2e {
namespace {

constexpr std::string_view title = "MIRLList Application Generator";
constexpr std::string_view up_to_software_page_2 =
    "Harbor Light BBS\r312\r555\r0147\rSam Example\r9\r!!!!\r";

PtySession start_in(const TempDir& dir, PtyOptions options = {}) {
    options.binary = MIRLAPP_BINARY;
    options.cwd = dir.str();
    return PtySession::start(options);
}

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
// with COLORTERM=truecolor, passes that on but shows no 24-bit colour; xterm
// sets no COLORTERM, and its 256 colours hold a brown where its 16 have a
// dark yellow.
TEST(Terminals, BrownIsSentTheWayEachTerminalShowsIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        const char* brown; // the SGR parameters of the brown foreground
        const char* never; // what must not be sent
    };
    const Case cases[] = {
        {"screen", {{"TERM", "screen"}, {"COLORTERM", "truecolor"}}, "[33m", "38;2;"},
        {"screen-256color",
         {{"TERM", "screen-256color"}, {"COLORTERM", "truecolor"}},
         "38;5;130",
         "38;2;"},
        {"tmux's screen",
         {{"TERM", "screen"}, {"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}},
         "38;2;170;85;0",
         "38;5;"},
        {"tmux-256color",
         {{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}},
         "38;2;170;85;0",
         "38;5;"},
        {"xterm-256color", {{"TERM", "xterm-256color"}}, "38;5;130", "38;2;"},
        {"xterm", {{"TERM", "xterm"}}, "[33m", "38;5;"},
        {"unknown TERM",
         {{"TERM", "no-such-terminal"}, {"COLORTERM", "truecolor"}},
         "38;2;170;85;0",
         "38;5;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto app = start_in(dir, {.env = c.env});
        app.wait_for_text(title);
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

} // namespace
} // namespace mirl::e2e
