// Running the program to its ending: the wait for a terminal large enough,
// then the interview. This is the one way to an ending that main(), the
// fuzzer and the tests share. The interview returns the normal end and the
// break; every failure it throws becomes the fatal ending here:
//   - a run-time error as itself;
//   - memory that has run out as error 7, "Out of memory", once
//     `release_reserve` has given back the memory kept for its report;
//   - anything else as error 255, "Unprintable error", the text of a number
//     without one, what the failure says of itself its cause on standard
//     error.
// A termination signal passes through, to main()'s own way out.
#pragma once

#include "appfile/app_file.hpp"
#include "console/console.hpp"
#include "console/endings.hpp"

#include <functional>

namespace mirl {

Ending run_to_ending(Console& console, AppFile& app_file,
                     const std::function<void()>& release_reserve = {});

} // namespace mirl
