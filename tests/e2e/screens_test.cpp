// The real program at the terminal in every colour mode: at each prompt of a
// whole interview the screen shows exactly the frame the console's own model
// has there, every cell and colour, also after the window was resized; and
// inside a real tmux, which erases in the background and repeats with REP
// though its entries say neither, and repeats only a glyph of one byte: runs
// of glyphs of several bytes typed there show as typed.
#include "app_session.hpp"
#include "frame_check.hpp"
#include "scratch_directory.hpp"
#include "scripted_interview.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mirl::e2e {
namespace {

// The frame shown at each prompt, and the last one, as the program run in
// this process through its own console presents them.
const std::vector<platform::VideoFrame>& expected_frames() {
    static const std::vector<platform::VideoFrame> frames = [] {
        const test::ScratchDirectory dir;
        std::vector<platform::VideoFrame> frames;
        test::RecordingDisplay display;
        test::run_whole_interview(display, [&](bool first_of_answer, bool) {
            if (first_of_answer) {
                frames.push_back(display.last);
            }
        });
        frames.push_back(display.last);
        return frames;
    }();
    return frames;
}

// Waits, while output comes, until the terminal shows `frame`.
::testing::AssertionResult comes_to_show(PtySession& app, const platform::VideoFrame& frame,
                                         test::FrameCheck check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        app.wait_quiet(std::chrono::milliseconds(50), std::chrono::seconds(20));
        const auto shown = test::shows_frame(app.terminal(), frame, check);
        if (shown || std::chrono::steady_clock::now() > deadline) {
            return shown;
        }
    }
}

void check_whole_interview(std::vector<std::pair<std::string, std::string>> env,
                           test::FrameCheck check = {}) {
    const std::vector<platform::VideoFrame>& frames = expected_frames();
    const std::vector<std::string_view> answers = test::whole_interview_answers();
    ASSERT_EQ(frames.size(), answers.size() + 1);
    TempDir dir;
    auto app = start_in(dir, {.env = std::move(env)});
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(comes_to_show(app, frames[i], check)) << "at answer " << i + 1;
        if (i == 7) {
            // A larger window, then the old size again: each repaint shows
            // the picture in full, and nothing beyond it.
            app.resize(90, 30);
            ASSERT_TRUE(comes_to_show(app, frames[i], check)) << "at 90x30";
            app.resize(80, 25);
            ASSERT_TRUE(comes_to_show(app, frames[i], check)) << "at 80x25 again";
        }
        app.type(std::string(answers[i]) + "\r");
    }
    EXPECT_EQ(app.wait_exit(), (ExitStatus{0, 0}));
    check.cursor = false; // given back visible
    EXPECT_TRUE(test::shows_frame(app.terminal(), frames.back(), check));
}

TEST(Screens, WholeInterviewIn256Colours) {
    check_whole_interview({{"TERM", "xterm-256color"}});
}

TEST(Screens, WholeInterviewIn16Colours) {
    check_whole_interview({{"TERM", "xterm-16color"}});
}

TEST(Screens, WholeInterviewInTruecolor) {
    check_whole_interview({{"COLORTERM", "truecolor"}});
}

// GNU screen's description has no bce: blanks are sent as spaces. It takes
// no cursor shapes either.
TEST(Screens, WholeInterviewWithoutBackgroundColourErase) {
    check_whole_interview({{"TERM", "screen"}}, {.cursor_shape = false});
}

TEST(Screens, WholeInterviewWithoutColours) {
    check_whole_interview({{"NO_COLOR", "1"}}, {.colours = false});
}

// tmux's entries list neither bce nor REP; the program uses both inside it.
TEST(Screens, WholeInterviewInsideTmuxByItsEnvironment) {
    check_whole_interview({{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-1000/default,1,0"}});
}

// What a command prints on its standard output, and whether it succeeded.
struct CommandOutput {
    bool ok = false;
    std::string text;
};

CommandOutput run_command(const std::string& command) {
    CommandOutput result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.text.append(buffer, got);
    }
    result.ok = ::pclose(pipe) == 0;
    return result;
}

// For the shell: in single quotes.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A tmux server of the test's own, on a socket in the test's directory (even
// when the tests run inside another tmux), with one 80x25 window (no status line) running the
// program there; killed at the end whatever happens. The program's exit status goes to a file, and
// the window stays as the program left it. tmux starts the window's command through /bin/sh, not
// the user's shell, which on a build machine may be nologin and SHELL unset.
class TmuxServer {
  public:
    TmuxServer(const std::string& tmux, const TempDir& dir)
        : tmux_("env -u TMUX " + quoted(tmux) + " -S " + quoted(dir.str() + "/tmux.socket") +
                " -f /dev/null") {
        const std::string program = "env -u STY -u COLORTERM -u NO_COLOR LC_ALL=C.UTF-8 " +
                                    quoted(MIRLAPP_BINARY) + "; echo $? > status; sleep 600";
        const std::string options = " start-server \\; set -g default-shell /bin/sh"
                                    " \\; set -g default-terminal tmux-256color"
                                    " \\; set -g status off";
        started_ = run_command(tmux_ + options + " \\; new-session -d -x 80 -y 25 -s mirl -c " +
                               quoted(dir.str()) + ' ' + quoted(program))
                       .ok;
    }
    ~TmuxServer() { run_command(tmux_ + " kill-server 2>/dev/null"); }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    bool started() const { return started_; }

    // The window as capture-pane -e gives it, fed to an in-memory terminal.
    // tmux leaves out a line's trailing cells that nothing was written to:
    // they show as blanks of the terminal's default colours there.
    std::unique_ptr<VirtualTerminal> captured() const {
        const CommandOutput capture = run_command(tmux_ + " capture-pane -p -e -N -t mirl");
        auto terminal = std::make_unique<VirtualTerminal>(80, 25);
        // A line feed ends each line; after the last it would scroll.
        std::string text = capture.text.substr(0, capture.text.find_last_not_of('\n') + 1);
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
            text.replace(at, 1, "\r\n");
        }
        terminal->feed(text);
        return terminal;
    }

    // Bytes as a terminal sends them, control codes too: all of them at
    // once, so that the program takes them before it draws.
    void type(const std::string& bytes) const {
        run_command(tmux_ + " send-keys -l -t mirl " + quoted(bytes));
    }

    void send_keys(const std::string& keys) const {
        if (!keys.empty()) {
            run_command(tmux_ + " send-keys -l -t mirl " + quoted(keys));
        }
        run_command(tmux_ + " send-keys -t mirl Enter");
    }

    struct Cursor {
        int row = 0;
        int column = 0;
        bool visible = false;
    };
    Cursor cursor() const {
        const std::string text =
            run_command(tmux_ +
                        " display-message -p -t mirl '#{cursor_y} #{cursor_x} #{cursor_flag}'")
                .text;
        Cursor cursor;
        int visible = 0;
        if (std::sscanf(text.c_str(), "%d %d %d", &cursor.row, &cursor.column, &visible) == 3) {
            ++cursor.row;
            ++cursor.column;
            cursor.visible = visible != 0;
        }
        return cursor;
    }

  private:
    std::string tmux_;
    bool started_ = false;
};

// Every cell capture-pane gives shows what the frame has there, glyph and
// colours; a cell it leaves out is a blank of the frame; the cursor stands
// where the frame has it.
::testing::AssertionResult tmux_shows(const TmuxServer& server, const platform::VideoFrame& frame,
                                      bool cursor) {
    const auto terminal = server.captured();
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TerminalCell got = terminal->cell(row, column);
            if (got.bg == default_colour && got.character == U' ') {
                if (!platform::is_blank(frame.cells[row - 1][column - 1])) {
                    return ::testing::AssertionFailure()
                           << "cell " << row << ',' << column << " is blank\n"
                           << terminal->screen_text();
                }
            } else if (const auto fault = test::cell_fault(*terminal, frame, row, column, {})) {
                return ::testing::AssertionFailure() << *fault << '\n' << terminal->screen_text();
            }
        }
    }
    const TmuxServer::Cursor at = server.cursor();
    if (cursor && (at.row != frame.cursor_row || at.column != frame.cursor_column ||
                   at.visible != frame.cursor_visible)) {
        return ::testing::AssertionFailure()
               << "cursor at " << at.row << ',' << at.column << (at.visible ? " shown" : " hidden");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tmux_comes_to_show(const TmuxServer& server,
                                              const platform::VideoFrame& frame, bool cursor) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        auto shown = tmux_shows(server, frame, cursor);
        if (shown || std::chrono::steady_clock::now() > deadline) {
            return shown;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The program in a real tmux server: at every prompt of the whole interview
// tmux's own copy of the window (capture-pane -e) holds the frame.
TEST(Screens, WholeInterviewInARealTmux) {
    const CommandOutput found = run_command("command -v tmux");
    if (!found.ok || found.text.empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const std::string tmux = found.text.substr(0, found.text.find('\n'));
    const std::vector<platform::VideoFrame>& frames = expected_frames();
    const std::vector<std::string_view> answers = test::whole_interview_answers();
    TempDir dir;
    const TmuxServer server(tmux, dir);
    ASSERT_TRUE(server.started());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(tmux_comes_to_show(server, frames[i], true)) << "at answer " << i + 1;
        server.send_keys(std::string(answers[i]));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dir.read("status").empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(dir.read("status"), "0\n");
    EXPECT_TRUE(tmux_shows(server, frames.back(), false));
}

// Runs of one glyph typed at the first prompt and erased again (Ctrl-U),
// then the first answer: é, two bytes in UTF-8, and ░ and ◄ (Ctrl-Q), three.
// In UTF-8 as the terminal sends them, and as the keys of code page 437.
struct TypedStep {
    std::string utf8;
    std::string cp437;
};
const TypedStep typed_runs[] = {
    {"\u00e9\u00e9\u00e9\u00e9Z", "\x82\x82\x82\x82Z"},
    {"\x15", "\x15"},
    {"\u2591\u2591\u2591Z", "\xb0\xb0\xb0Z"},
    {"\x15", "\x15"},
    {"\x11\x11\x11Z", "\x11\x11\x11Z"},
    {"\x15", "\x15"},
    {"Harbor Light BBS\r", "Harbor Light BBS\r"},
};

// The frame after each of typed_runs, as the program run in this process
// through its own console presents it.
std::vector<platform::VideoFrame> typed_runs_frames() {
    const test::ScratchDirectory dir;
    test::ScriptedKeys keys;
    keys.typed_ahead = false;
    for (const TypedStep& step : typed_runs) {
        keys.type(step.cp437);
    }
    // One key more, at the second prompt, shows the frame there.
    keys.type("3");
    test::RecordingDisplay display;
    std::vector<platform::VideoFrame> frames;
    std::size_t step = 0;
    std::size_t left = typed_runs[0].cp437.size();
    keys.on_read = [&](platform::Key) {
        // Each step's last key is drawn by the time the next is read.
        if (left == 0) {
            frames.push_back(display.last);
            left = ++step < std::size(typed_runs) ? typed_runs[step].cp437.size() : 1;
        }
        --left;
    };
    test::FakeProcesses processes;
    processes.builtin = true;
    AppFile app_file;
    Console console{TextScreen{}, display, keys, processes};
    console.console_is_terminal = true;
    console.open_files = &app_file;
    run_to_ending(console, app_file);
    return frames;
}

// tmux repeats with REP only a glyph of one byte: each run shows whole, the
// cursor after it, and so does everything after it.
TEST(Screens, RunsOfGlyphsOfSeveralBytesInARealTmux) {
    const CommandOutput found = run_command("command -v tmux");
    if (!found.ok || found.text.empty()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    const std::string tmux = found.text.substr(0, found.text.find('\n'));
    const std::vector<platform::VideoFrame> frames = typed_runs_frames();
    ASSERT_EQ(frames.size(), std::size(typed_runs));
    TempDir dir;
    const TmuxServer server(tmux, dir);
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(tmux_comes_to_show(server, expected_frames().front(), true));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        server.type(typed_runs[i].utf8);
        ASSERT_TRUE(tmux_comes_to_show(server, frames[i], true)) << "after step " << i + 1;
    }
}

} // namespace
} // namespace mirl::e2e
