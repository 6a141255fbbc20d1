#include "console/commands.hpp"
#include "console/console.hpp"
#include "fakes.hpp"

#include <chrono>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl {
namespace {

using namespace std::chrono_literals;
using platform::KeySource;

// The pause is plain seconds; 0, a negative number and 131072 or more set no
// limit at all, so that only a key ends it.
TEST(Pause, LastsItsSecondsOrWithoutLimitUntilAKey) {
    struct Case {
        int seconds;
        std::chrono::milliseconds limit;
    };
    const Case cases[] = {
        {1, 1s},
        {2, 2s},
        {5, 5s},
        {131071, 131071s},
        {0, KeySource::no_limit},
        {-1, KeySource::no_limit},
        {-32768, KeySource::no_limit},
        {INT_MIN, KeySource::no_limit},
        {131072, KeySource::no_limit},
        {INT_MAX, KeySource::no_limit},
    };
    for (const Case& c : cases) {
        test::TestConsole tc;
        int shown_before_the_wait = -1;
        tc.keys.on_pause = [&] { shown_before_the_wait = tc.display.presents; };
        pause(tc.console, c.seconds);
        EXPECT_EQ(tc.keys.waits, std::vector{c.limit}) << c.seconds << " seconds";
        EXPECT_EQ(shown_before_the_wait, 1) << "the screen is shown before the pause";
    }
}

// The screen is shown where the program waits: for a key where none is
// waiting, for the pause, for a child that takes the terminal and for what
// it prints. Nowhere else: not for a key already waiting, not for the
// built-in interpreter, which never waits, not for a bell, which rings
// alone, except after output that carries bells, which ring after it.
TEST(ConsoleWaits, ShowTheScreenOnlyWhereTheProgramWaits) {
    struct Case {
        const char* name;
        std::function<void(test::TestConsole&)> act;
        int shows;
        // The shows counted as the wait, the bell or the child comes; -1
        // where there is none.
        int shows_at_the_event;
    };
    const Case cases[] = {
        {"a key waiting",
         [](test::TestConsole& t) {
             t.keys.type("a");
             t.console.read_key();
         },
         0, -1},
        {"no key waiting",
         [](test::TestConsole& t) {
             t.keys.typed_ahead = false;
             t.keys.type("a");
             t.console.read_key();
         },
         1, 1},
        {"the pause, a key waiting",
         [](test::TestConsole& t) {
             t.keys.type("a");
             pause(t.console, 1);
         },
         1, 1},
        {"a bell", [](test::TestConsole& t) { t.console.beep(); }, 0, 0},
        {"output", [](test::TestConsole& t) { write_system_output(t.console, "text"); }, 0, -1},
        {"output with a bell",
         [](test::TestConsole& t) { write_system_output(t.console, "text\a"); }, 1, 1},
        {"the built-in interpreter",
         [](test::TestConsole& t) {
             t.processes.output = "printed";
             run_command(t.console, "TYPE MIRL_APP.TXT");
         },
         0, 0},
        {"a child",
         [](test::TestConsole& t) {
             t.processes.interpreter = "/bin/sh";
             t.processes.output = "printed";
             run_command(t.console, "TYPE MIRL_APP.TXT");
         },
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestConsole t;
        int at_event = -1;
        const auto note = [&] { at_event = t.display.shows; };
        t.keys.on_wait = note;
        t.display.on_beep = note;
        t.processes.on_run = note;
        c.act(t);
        EXPECT_EQ(t.display.shows, c.shows);
        EXPECT_EQ(at_event, c.shows_at_the_event);
    }
}

} // namespace
} // namespace mirl
