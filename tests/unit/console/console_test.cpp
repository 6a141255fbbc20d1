#include "console/console.hpp"
#include "fakes.hpp"

#include <chrono>
#include <climits>
#include <gtest/gtest.h>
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

} // namespace
} // namespace mirl
