// The real program at the terminal in every colour mode: at each prompt of a
// whole interview the screen shows exactly the frame the console's own model
// has there, every cell and colour, also after the window was resized.
#include "app_session.hpp"
#include "frame_check.hpp"
#include "scratch_directory.hpp"
#include "scripted_interview.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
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

} // namespace
} // namespace mirl::e2e
