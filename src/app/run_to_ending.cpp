#include "app/run_to_ending.hpp"

#include "console/run_time_error.hpp"
#include "console/start_up_wait.hpp"
#include "interview/driver.hpp"
#include "platform/system/signals.hpp"

#include <new>

namespace mirl {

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
    } catch (...) {
        return Ending{EndingKind::fatal, RunTimeError{255, 0}};
    }
}

} // namespace mirl
