// The whole interview as a user types it at the terminal, run in this process
// through the real console and driver onto a display of the caller's: the
// worked example, rejected at the review, a second cycle, accepted, and the
// closing screen. MIRL_APP.TXT is written in the current directory, and
// shown and deleted by the built-in interpreter.
#pragma once

#include "app/run_to_ending.hpp"
#include "appfile/app_file.hpp"
#include "console/console.hpp"
#include "console/endings.hpp"
#include "fakes.hpp"
#include "platform/keys/key_source.hpp"
#include "worked_example.hpp"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::test {

// Every answer of the whole interview.
inline std::vector<std::string_view> whole_interview_answers() {
    std::vector<std::string_view> answers;
    for (const std::string_view last : {"n", "y"}) {
        for (const std::string_view answer : worked_example_cycle) {
            answers.push_back(answer);
        }
        // The review: "n" deletes the file and another application is
        // started; "y" leads to the closing screen.
        answers.push_back(last);
        if (last == "n") {
            answers.push_back("y");
        }
    }
    return answers;
}

// Runs the interview onto `display` with `keys`, MIRL_APP.TXT shown and
// deleted by the built-in interpreter; returns the ending's exit status.
inline int run_interview(platform::Display& display, ScriptedKeys& keys) {
    FakeProcesses processes;
    processes.builtin = true;
    AppFile app_file;
    Console console{TextScreen{}, display, keys, processes};
    console.console_is_terminal = true;
    console.open_files = &app_file;
    return run_end_sequence(console, run_to_ending(console, app_file));
}

// The keys of the whole interview, each answer ended by Enter, typed by
// hand: none is waiting when the editor looks ahead.
inline ScriptedKeys whole_interview_keys() {
    ScriptedKeys keys;
    keys.typed_ahead = false;
    for (const std::string_view answer : whole_interview_answers()) {
        keys.type(answer);
        keys.type("\r");
    }
    return keys;
}

// Runs the whole interview onto `display`, `on_key` called as each key is
// taken; returns the ending's exit status.
inline int run_whole_interview(platform::Display& display,
                               std::function<void(bool first_of_answer, bool enter)> on_key) {
    // Typed by hand: the first key of an answer is taken while the screen
    // shows its prompt, and the last is Enter.
    ScriptedKeys keys = whole_interview_keys();
    if (on_key) {
        keys.on_read = [on_key = std::move(on_key), first = true](platform::Key key) mutable {
            const bool enter = key == platform::typed('\r');
            on_key(first, enter);
            first = enter;
        };
    }
    return run_interview(display, keys);
}

} // namespace mirl::test
