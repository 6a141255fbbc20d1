// What the program does before anything is drawn.
#pragma once

#include "console/console.hpp"

#include <string>
#include <string_view>

namespace mirl {

// Sets console_is_terminal, and waits while the terminal is smaller than the
// picture needs (Ctrl-C leaves through end_program). Whether there is memory
// to start with is main()'s check, before it builds the pieces. The start-up
// state is saved and the terminal taken over by the platform pieces as
// main() builds them: the modes are saved first, the signal handlers stand
// before the key source enters raw mode.
void start_up_checks(Console& console);

// What a start-up failure writes to standard output: the message between two
// line ends.
std::string start_up_failure_report(std::string_view message);

// The report of a start-up without memory, made without any.
inline constexpr std::string_view start_up_out_of_memory_report = "\r\nOut of memory\r\n";

} // namespace mirl
