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

// Keys from a script, read in order; the input ends when the script is
// empty. Every call can be logged and watched, so that one source serves as
// type-ahead, as keys typed by hand, and as the keys around the ending's
// wait.
class ScriptedKeys : public platform::KeySource {
  public:
    std::deque<platform::Key> queue;
    // Typed during the short moment before a wait: they come in
    // `moment_keys_after` into the first wait, or at its end when it is
    // shorter, and end it.
    std::deque<platform::Key> during_moment;
    std::chrono::milliseconds moment_keys_after{100};
    // The key that ends a wait: it only comes once nothing else is left.
    std::optional<platform::Key> later;
    // False: the keys come one at a time, as by hand, and none is waiting
    // when the editor looks ahead.
    bool typed_ahead = true;
    int pauses = 0;
    // The time limit of every pause, in order, and how long each lasted: a
    // wait that no key ends lasts its limit, as the real one does, but no
    // wait takes any time.
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::chrono::milliseconds> lasted;
    // Where "read", "wait" and "discard" are noted, in order, when set.
    std::vector<std::string>* log = nullptr;
    // Runs at every pause, while the screen shows what the pause waits under.
    std::function<void()> on_pause;
    // Runs as each key is taken.
    std::function<void(platform::Key)> on_read;
    // Runs at every call.
    std::function<void()> on_call;

    // Every byte of `text` typed as its character key.
    void type(std::string_view text) {
        for (const char c : text) {
            queue.push_back(platform::typed(static_cast<std::uint8_t>(c)));
        }
    }
    void press(platform::Key key) { queue.push_back(key); }

    std::optional<platform::Key> read_key() override {
        called("read");
        std::optional<platform::Key> key = std::exchange(later, std::nullopt);
        if (!queue.empty()) {
            later = key;
            key = queue.front();
            queue.pop_front();
        }
        if (key && on_read) {
            on_read(*key);
        }
        return key;
    }
    std::optional<platform::Key> peek_key() override {
        called(nullptr);
        if (!typed_ahead || queue.empty()) {
            return std::nullopt;
        }
        return queue.front();
    }
    std::chrono::milliseconds wait_for_new_key(std::chrono::milliseconds limit) override {
        called("wait");
        ++pauses;
        waits.push_back(limit);
        const std::chrono::milliseconds until_key =
            during_moment.empty() ? limit : std::min(limit, moment_keys_after);
        queue.insert(queue.end(), during_moment.begin(), during_moment.end());
        during_moment.clear();
        lasted.push_back(until_key);
        if (on_pause) {
            on_pause();
        }
        return until_key;
    }
    void discard_type_ahead() override {
        called("discard");
        queue.clear();
    }

  private:
    void called(const char* what) {
        if (on_call) {
            on_call();
        }
        if (log != nullptr && what != nullptr) {
            log->push_back(what);
        }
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
    bool last_line_ended = false;
    std::string plain;
    bool reset_ok = true;
    bool fits_now = true; // the window is large enough for the picture
    // Runs at every present, given the frame.
    std::function<void(const platform::VideoFrame&)> on_present;

    bool reset() override { return reset_ok; }
    bool fits() override { return fits_now; }
    void present(const platform::VideoFrame& frame) override {
        last = frame;
        ++presents;
        if (on_present) {
            on_present(frame);
        }
    }
    void beep() override { ++beeps; }
    void repaint() override { ++repaints; }
    void write_plain(std::string_view text) override { plain += text; }
    void release() override { released = true; }
    void end_last_line() override { last_line_ended = true; }
};

// Records the commands it was asked to run and answers with canned output,
// or with `builtin` runs the built-in interpreter in process, whatever path
// it is given, as the program runs it when the environment names none.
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
    bool builtin = false;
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
        if (builtin) {
            platform::run_builtin_interpreter(arguments, sink);
        } else if (!output.empty()) {
            sink(output);
        }
        return result;
    }
    platform::SpawnResult run_default(const std::vector<std::string>& arguments,
                                      const platform::OutputSink& sink) override {
        return run(std::string(default_interpreter), arguments, sink);
    }
};

// The characters of screen line `row`, trailing blanks kept, and without
// them.
inline std::string line_text(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 1; column <= TextScreen::screen_width; ++column) {
        text += static_cast<char>(screen.at(row, column).character);
    }
    return text;
}
inline std::string trimmed_line_text(const TextScreen& screen, int row) {
    std::string text = line_text(screen, row);
    return text.erase(text.find_last_not_of(' ') + 1);
}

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
    std::string row_text(int row) const { return line_text(console.screen, row); }
};

} // namespace mirl::test
