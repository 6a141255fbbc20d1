// Scripted stand-ins for the platform, shared by the unit tests of every room.
#pragma once

#include "console/console.hpp"
#include "platform/keys/key_source.hpp"
#include "platform/system/processes.hpp"
#include "platform/terminal/display.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirl::test {

// Keys typed ahead: read in order; the input ends when the script is empty.
class ScriptedKeys : public platform::KeySource {
  public:
    std::deque<platform::Key> queue;
    int pauses = 0;
    // The time limit of every pause, in order.
    std::vector<std::chrono::milliseconds> waits;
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
    // No key comes during a pause: each lasts its limit.
    std::chrono::milliseconds wait_for_new_key(std::chrono::milliseconds limit) override {
        ++pauses;
        waits.push_back(limit);
        if (on_pause) {
            on_pause();
        }
        return limit;
    }
    void discard_type_ahead() override { queue.clear(); }
};

// Keys in three groups: typed before the ending, typed during the short
// moment before the key wait (they come in `moment_keys_after` into the first
// wait, or at its end when it is shorter, and end it), and the key that ends the wait (it only
// comes once nothing else is left). Every call is logged; a wait that no key ends lasts its time
// limit, as the real one does. No wait takes any time: each says how long it lasted.
class EndingKeys : public platform::KeySource {
  public:
    std::deque<platform::Key> queue;
    std::deque<platform::Key> during_moment;
    std::chrono::milliseconds moment_keys_after{100};
    std::optional<platform::Key> later;
    std::vector<std::string>& log;
    // The time limit of every wait, in order, and how long each lasted.
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::chrono::milliseconds> lasted;

    explicit EndingKeys(std::vector<std::string>& shared_log) : log(shared_log) {}

    std::optional<platform::Key> read_key() override {
        log.push_back("read");
        if (!queue.empty()) {
            const platform::Key key = queue.front();
            queue.pop_front();
            return key;
        }
        return std::exchange(later, std::nullopt);
    }
    std::optional<platform::Key> peek_key() override {
        return queue.empty() ? std::nullopt : std::optional<platform::Key>(queue.front());
    }
    std::chrono::milliseconds wait_for_new_key(std::chrono::milliseconds limit) override {
        log.push_back("wait");
        waits.push_back(limit);
        const std::chrono::milliseconds until_key =
            during_moment.empty() ? limit : std::min(limit, moment_keys_after);
        queue.insert(queue.end(), during_moment.begin(), during_moment.end());
        during_moment.clear();
        lasted.push_back(until_key);
        return until_key;
    }
    void discard_type_ahead() override {
        log.push_back("discard");
        queue.clear();
    }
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
    bool fits_now = true; // the window is large enough for the picture

    bool reset() override { return reset_ok; }
    bool fits() override { return fits_now; }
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
// The built-in interpreter, run in process as the program runs it when the
// environment names no interpreter, whatever path it is given.
class InProcessInterpreter : public platform::ProcessRunner {
  public:
    std::optional<std::string> named_interpreter() const override { return std::nullopt; }
    platform::SpawnResult run(const std::string&, const std::vector<std::string>& arguments,
                              const platform::OutputSink& output) override {
        return run_default(arguments, output);
    }
    platform::SpawnResult run_default(const std::vector<std::string>& arguments,
                                      const platform::OutputSink& output) override {
        platform::run_builtin_interpreter(arguments, output);
        return platform::SpawnResult::started;
    }
};

class FakeProcesses : public platform::ProcessRunner {
  public:
    // The built-in interpreter's calls have this path.
    static constexpr std::string_view default_interpreter = "(default interpreter)";
    struct Call {
        std::string path;
        std::vector<std::string> arguments;
    };
    std::vector<Call> calls;
    // The interpreter the environment names; none: the built-in one runs.
    std::optional<std::string> interpreter;
    std::string output;
    platform::SpawnResult result = platform::SpawnResult::started;
    // Called as the child starts, to look at the console while it runs.
    std::function<void()> on_run;

    std::optional<std::string> named_interpreter() const override { return interpreter; }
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
