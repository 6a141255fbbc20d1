/*
 * Drives run_to_ending with a faked console in a scratch directory and checks what each way out of
 * the application turns into. Scripted keys carry the run forward; when they are used up, a case
 * may throw from inside read_key, so the exception starts where the program waits for input. The
 * table test compares the returned Ending, its exit status, the calls to the release callback and
 * the file left on disk. The last test expects an exception to escape instead of an Ending.
 */
#include "app/run_to_ending.hpp"
#include "fakes.hpp"
#include "platform/system/signals.hpp"
#include "scratch_directory.hpp"
#include "scripted_interview.hpp"

#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mirl {
namespace {

namespace fs = std::filesystem;

// The scripted keys; once they have run out, `failure` runs in place of the
// end of the input, when there is one.
class KeysThenFailure : public test::ScriptedKeys {
  public:
    std::function<void()> failure;

    std::optional<platform::Key> read_key() override {
        // An empty std::function tests false, so a case without a failure falls through to the
        // base class; calling it would throw std::bad_function_call.
        if (queue.empty() && failure) {
            failure();
        }
        return ScriptedKeys::read_key();
    }
};

// An exception that names no failure the program knows.
struct Unnamed {};

// The whole application, rejected at the review, and no other.
std::string rejected_application() {
    return test::worked_example_answers + "n\rn\r";
}

struct RunCase {
    const char* what;
    std::string keys;
    std::function<void()> failure; // once the keys have run out
    // When false, Ctrl-C is expected to give a normal ending with no file, where the same key at
    // an answer gives brk.
    bool display_fits;
    EndingKind kind;
    // Run-time error numbers for fatal endings: 62 for input that ends, 7 for memory, 255 for
    // exceptions with no number of their own. Normal and brk give 0.
    int status;
    // True only for std::bad_alloc; the callback must then run exactly once.
    bool reserve_released;
    bool file_created;
    // The cause for standard error.
    std::string_view context = "";
};

TEST(RunToEnding, EveryWayOutBecomesItsEnding) {
    const RunCase cases[] = {
        {"an application rejected, and no other",
         rejected_application(),
         {},
         true,
         EndingKind::normal,
         0,
         false,
         true},
        {"Ctrl-C at the first answer", "Harbor\x03", {}, true, EndingKind::brk, 0, false, true},
        {"Ctrl-C while the window is too small",
         "\x03",
         {},
         false,
         EndingKind::normal,
         0,
         false,
         false},
        {"the input ends at the first answer",
         "Harbor",
         {},
         true,
         EndingKind::fatal,
         62,
         false,
         true},
        {"memory runs out", "Harbor", [] { throw std::bad_alloc(); }, true, EndingKind::fatal, 7,
         true, true},
        {"a failure of the standard library", "", [] { throw std::out_of_range("at"); }, true,
         EndingKind::fatal, 255, false, true, "an unexpected failure: at"},
        {"an exception of no kind the program knows", "", [] { throw Unnamed{}; }, true,
         EndingKind::fatal, 255, false, true,
         "an unexpected failure: an exception of no known kind"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, since a file left by an earlier one would break the row that
        // expects none.
        const test::ScratchDirectory dir;
        KeysThenFailure keys;
        keys.type(c.keys);
        keys.failure = c.failure;
        test::RecordingDisplay display;
        display.fits_now = c.display_fits;
        test::FakeProcesses processes;
        AppFile app_file;
        Console console{TextScreen{}, display, keys, processes};
        console.open_files = &app_file;
        int releases = 0;

        const Ending ending = run_to_ending(console, app_file, [&] { ++releases; });
        EXPECT_EQ(ending.kind, c.kind);
        EXPECT_EQ(exit_status(ending), c.status);
        EXPECT_EQ(ending.error.context, c.context);
        EXPECT_EQ(releases, c.reserve_released ? 1 : 0);
        EXPECT_EQ(fs::exists(app_file_name), c.file_created);
    }
}

// A termination signal is main()'s to end with: it passes through untouched.
TEST(RunToEnding, ATerminationSignalPassesThrough) {
    const test::ScratchDirectory dir;
    KeysThenFailure keys;
    // No keys are typed, so the first read_key throws.
    keys.failure = [] { throw platform::TerminationSignal{SIGTERM}; };
    test::RecordingDisplay display;
    test::FakeProcesses processes;
    AppFile app_file;
    Console console{TextScreen{}, display, keys, processes};
    int releases = 0;
    try {
        run_to_ending(console, app_file, [&] { ++releases; });
        ADD_FAILURE() << "the signal was taken for an ending";
    } catch (const platform::TerminationSignal& termination) {
        EXPECT_EQ(termination.signal, SIGTERM);
    }
    // Outside the try, so it is checked whether the signal was caught or an Ending came back.
    EXPECT_EQ(releases, 0);
}

} // namespace
} // namespace mirl
