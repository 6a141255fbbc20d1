// Text that the operating system writes for the program outside any picture:
// printable ASCII and line ends only.
#pragma once

#include <string>
#include <string_view>

namespace mirl::platform {

// The keys may have put a terminal into raw mode, where a bare LF does not
// return the carriage: CR LF there, LF anywhere else.
std::string_view line_end(int fd);

// What a plain text may carry to the output: no byte of it acts as a
// control code there but the line ends, which become `line_end`.
std::string printable(std::string_view text, std::string_view line_end);

} // namespace mirl::platform
