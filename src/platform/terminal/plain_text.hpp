// Text that the program writes outside any picture (a report, a line on
// standard error): printable ASCII and line ends only.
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
