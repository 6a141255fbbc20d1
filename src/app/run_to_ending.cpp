#include "app/run_to_ending.hpp"

#include "console/run_time_error.hpp"
#include "console/start_up_wait.hpp"
#include "interview/driver.hpp"
#include "platform/system/signals.hpp"

#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace mirl {

namespace {

// Error 255 for a failure the program has no number for, its cause in
// `words` on standard error.
Ending unprintable_error(std::string_view words) noexcept {
    Ending ending{EndingKind::fatal, RunTimeError{255, 0}};
    try {
        ending.error.context = "an unexpected failure: " + std::string(words);
    } catch (const std::bad_alloc&) {
        // The report alone, its cause left empty.
    }
    return ending;
}

} // namespace

Ending run_to_ending(Console& console, AppFile& app_file,
                     const std::function<void()>& release_reserve) {
    try {
        if (!wait_until_display_fits(console)) {
            return Ending{EndingKind::normal};
        }
        return run_interview(console, app_file);
    } catch (const platform::TerminationSignal&) {
        throw;
    } catch (const RunTimeError& error) {
        return Ending{EndingKind::fatal, error};
    } catch (const std::bad_alloc&) {
        if (release_reserve) {
            release_reserve();
        }
        return Ending{EndingKind::fatal, RunTimeError{7, 0}};
    } catch (const std::exception& failure) {
        return unprintable_error(failure.what());
    } catch (...) {
        // An exception of no kind the program names: none of its own (the
        // break never leaves the interview, the termination has passed on
        // above), but a library may throw one. Its report shows all the same.
        return unprintable_error("an exception of no known kind");
    }
}

} // namespace mirl
