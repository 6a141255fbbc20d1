// Scripted stand-ins for the platform, shared by the unit tests of every room.
#pragma once

#include "console/console.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/processes/process_runner.hpp"
#include "platform/terminal/display.hpp"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::test {

// Keys typed ahead: read in order; the input ends when the script is empty.
class ScriptedKeys : public platform::KeySource {
  public:
    std::deque<platform::Key> queue;
    int pauses = 0;
    // Runs at every pause, while the screen shows what the pause waits under.
    std::function<void()> on_pause;

    // Every byte of `text` typed as its character key.
    void type(std::string_view text) {
        for (const char c : text) {
            queue.push_back(platform::typed(static_cast<std::uint8_t>(c)));
        }
    }
    void press(platform::Key key) { queue.push_back(key); }

    std::optional<platform::Key> read_key() override {
        if (queue.empty()) {
            return std::nullopt;
        }
        const platform::Key key = queue.front();
        queue.pop_front();
        return key;
    }
    std::optional<platform::Key> peek_key() override {
        if (queue.empty()) {
            return std::nullopt;
        }
        return queue.front();
    }
    void wait_for_new_key(std::chrono::milliseconds) override {
        ++pauses;
        if (on_pause) {
            on_pause();
        }
    }
    void discard_type_ahead() override { queue.clear(); }
};

// Remembers what it was asked to show.
class RecordingDisplay : public platform::Display {
  public:
    platform::VideoFrame last;
    int presents = 0;
    int beeps = 0;
    int repaints = 0;
    bool released = false;
    std::string plain;
    bool reset_ok = true;

    bool reset() override { return reset_ok; }
    void present(const platform::VideoFrame& frame) override {
        last = frame;
        ++presents;
    }
    void beep() override { ++beeps; }
    void repaint() override { ++repaints; }
    void write_plain(std::string_view text) override { plain += text; }
    void release() override { released = true; }
};

// Records the commands it was asked to run and answers with canned output.
class FakeProcesses : public platform::ProcessRunner {
  public:
    // The built-in interpreter's calls have this path.
    static constexpr std::string_view default_interpreter = "(default interpreter)";
    struct Call {
        std::string path;
        std::vector<std::string> arguments;
    };
    std::vector<Call> calls;
    std::string output;
    platform::SpawnResult result = platform::SpawnResult::started;
    // Called as the child starts, to look at the console while it runs.
    std::function<void()> on_run;

    platform::SpawnResult run(const std::string& path, const std::vector<std::string>& arguments,
                              const platform::OutputSink& sink) override {
        calls.push_back({path, arguments});
        if (on_run) {
            on_run();
        }
        if (!output.empty()) {
            sink(output);
        }
        return result;
    }
    platform::SpawnResult run_default(const std::vector<std::string>& arguments,
                                      const platform::OutputSink& sink) override {
        return run(std::string(default_interpreter), arguments, sink);
    }
};

// A console over the fakes, reset as at start.
struct TestConsole {
    ScriptedKeys keys;
    RecordingDisplay display;
    FakeProcesses processes;
    Console console{TextScreen{}, display, keys, processes};

    TestConsole() {
        console.screen.reset();
        console.display_taken = true;
    }

    TextScreen& screen() { return console.screen; }
    // The characters of screen line `row`, trailing blanks kept.
    std::string row_text(int row) const {
        std::string text;
        for (int column = 1; column <= TextScreen::screen_width; ++column) {
            text += static_cast<char>(console.screen.at(row, column).character);
        }
        return text;
    }
};

} // namespace mirl::test
